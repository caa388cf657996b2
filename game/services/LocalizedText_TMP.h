#pragma once
// Components that put a translation into the Text on their object: plain, after a fixed
// prefix, before a fixed suffix, with a value in its "{0}", or wrapped in a link tag. Each
// takes its Text and registers with the localization manager at Start, updates once, and
// again whenever the language changes. An empty translation (a missing key) leaves the Text as it was.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace sh {
class Text;
}

namespace sh::game {

class LocalizationManager;

class LocalizedText_TMP : public sh::Behaviour {
public:
    std::string _key;

    LocalizedText_TMP() = default;
    explicit LocalizedText_TMP(std::string key) : _key(std::move(key)) {}
    // Copies keep the set-up; the copy takes its own Text and registers at its own Start.
    LocalizedText_TMP(const LocalizedText_TMP& o) : sh::Behaviour(o), _key(o._key) {}

    // The last translation looked up.
    const std::string& GetValue() const { return _localizedText; }
    void UpdateText();

    void Start() override;
    void OnDestroy() override;

protected:
    // The Text's new contents for a (non-empty) translation.
    virtual std::string Compose(const std::string& translation) const { return translation; }

private:
    sh::Handle<sh::Text> _text;
    std::string _localizedText;
    sh::Handle<LocalizationManager> manager_;
    int listener_ = 0;
};

class LocalizedText_TMP_Prefix : public LocalizedText_TMP {
public:
    std::string _prefix;
    LocalizedText_TMP_Prefix() = default;
    LocalizedText_TMP_Prefix(std::string key, std::string prefix)
        : LocalizedText_TMP(std::move(key)), _prefix(std::move(prefix)) {}

protected:
    std::string Compose(const std::string& translation) const override { return _prefix + translation; }
};

class LocalizedText_TMP_Suffix : public LocalizedText_TMP {
public:
    std::string _suffix;
    LocalizedText_TMP_Suffix() = default;
    LocalizedText_TMP_Suffix(std::string key, std::string suffix)
        : LocalizedText_TMP(std::move(key)), _suffix(std::move(suffix)) {}

protected:
    std::string Compose(const std::string& translation) const override { return translation + _suffix; }
};

// A translation with a value the code fills in: every "{0}" becomes `_value` ("+{0} gems"
// with 10); a translation without "{0}" is shown as it is.
class LocalizedText_TMP_Value : public LocalizedText_TMP {
public:
    std::string _value;
    LocalizedText_TMP_Value() = default;
    LocalizedText_TMP_Value(std::string key, std::string value)
        : LocalizedText_TMP(std::move(key)), _value(std::move(value)) {}

protected:
    std::string Compose(const std::string& translation) const override {
        std::string text = translation;
        for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + _value.size()))
            text.replace(at, 3, _value);
        return text;
    }
};

class LocalizedHyperlink_TMP : public LocalizedText_TMP {
public:
    std::string _link;
    LocalizedHyperlink_TMP() = default;
    LocalizedHyperlink_TMP(std::string key, std::string link)
        : LocalizedText_TMP(std::move(key)), _link(std::move(link)) {}

protected:
    std::string Compose(const std::string& translation) const override {
        return "<link=\"" + _link + "\">" + translation + "</link>";
    }
};

}  // namespace sh::game
