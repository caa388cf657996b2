#pragma once
// Every key of the save file and the preferences store with its type and value, as JSON text
// (for the command line's save dump). Keys are sorted, so equal stores give equal text:
//   {"preferences": {"k": {"type": "int", "value": 3}}, "save": {"k": {"type": "datetime",
//    "value": "2027-01-01T09:00:00.000Z"}}}
// Doubles that are not finite appear as the texts "nan", "inf", "-inf"; images as base64;
// bytes that are not UTF-8 are replaced by U+FFFD.

#include <string>

namespace sh {

class SaveFile;
class Preferences;

std::string DumpStoresToJson(const SaveFile& save, const Preferences& prefs);

// Writes the dump to `path`; false (and a log line) when it could not.
bool WriteStoreDump(const SaveFile& save, const Preferences& prefs, const std::string& path);

}  // namespace sh
