/*
 * Owns an SDL window with its OpenGL context and feeds the window's input to the engine. Create
 * starts SDL video, tries the allowed GL flavours in order and keeps the first that yields both a
 * window and a context; the object exists only if that worked, so the other methods use both
 * without checking. Events are measured in window coordinates, while the game area is measured in
 * drawable pixels, and the two can differ on high-density screens.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include "engine/render/gl/GlApi.h"

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlEventTranslator.h"

namespace sh {

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    float designAspect = 0;
    bool gles = false;

    // The context goes before the window it was made for, and video last. With neither present,
    // Create has already given video back, so it is not released a second time here.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (window || context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// SDL reads these attributes when the window and context are created, so this has to run before
// both. The reset keeps values of a failed attempt from leaking into the next one.
void RequestContext(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws the 3D scene into its own targets; the window gets the finished
    // frame, or the scaled-up scene and the interface, whose masks need a stencil.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

}  // namespace

bool SdlWindow::ShowMessage(const std::string& title, const std::string& text) {
    // SDL returns 0 on success; the null parent lets this work before a window exists.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) == 0;
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowConfig& config) {
    if (config.width <= 0 || config.height <= 0) {
        Log::Error("window: bad size ", config.width, "x", config.height);
        return nullptr;
    }
    // Touches arrive as touches, not also as a made-up mouse (and the other way round).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("window: cannot start video: ", SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->designAspect = config.designAspect;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;

    // Flavours to try in order, true meaning GLES. Auto on the desktop gives {false, true}, so
    // GLES is tried only after desktop GL fails. Desktop33 in the browser leaves the list empty,
    // and Create fails below.
    std::vector<bool> attempts;
#if !defined(__EMSCRIPTEN__)  // the browser offers GLES 3.0 (WebGL 2) only
    if (config.api != GlApi::Gles30) attempts.push_back(false);
#endif
    if (config.api != GlApi::Desktop33) attempts.push_back(true);
    for (bool gles : attempts) {
        RequestContext(gles);
        SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
        if (!window) {
            Log::Warning("window: cannot create a ", gles ? "GLES 3.0" : "GL 3.3",
                         " window: ", SDL_GetError());
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            Log::Warning("window: no ", gles ? "GLES 3.0" : "GL 3.3 core", " context: ", SDL_GetError());
            // The next attempt makes its own window, because this one was created with the
            // attributes of the failed flavour.
            SDL_DestroyWindow(window);
            continue;
        }
        impl->window = window;
        impl->context = context;
        impl->gles = gles;
        break;
    }
    if (!impl->context) {
        // Impl holds neither window nor context here, so its destructor leaves video alone and it
        // must be released by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Log::Error("window: no usable GL context");
        return nullptr;
    }
#if !defined(__EMSCRIPTEN__)  // in the browser the animation frame paces the loop
    // This acts on the current context, which SDL_GL_CreateContext has just set. A failure is only
    // logged, as the window still works.
    if (SDL_GL_SetSwapInterval(0) != 0) Log::Warning("window: cannot turn vsync off: ", SDL_GetError());
#endif
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<SdlWindow> result(new SdlWindow(std::move(impl)));
    Log::Info("window: ", config.width, "x", config.height, ", ", result->GlDescription());
    return result;
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl type, which the header
// only declares.
SdlWindow::~SdlWindow() = default;

bool SdlWindow::PollEvent(PlatformEvent& out) {
    SDL_Event e;
    // Events the translator rejects are skipped, so false means the queue is empty and not that
    // one event was unwanted.
    while (SDL_PollEvent(&e)) {
        EventSpace space;
        // Mouse positions come in window coordinates, so the drawable size would misplace them on
        // a high-density screen.
        SDL_GetWindowSize(impl_->window, &space.windowWidth, &space.windowHeight);
        space.designAspect = impl_->designAspect;
        if (TranslateSdlEvent(e, space, out)) return true;
    }
    return false;
}

std::vector<PlatformEvent> SdlWindow::PollEvents() {
    std::vector<PlatformEvent> events;
    PlatformEvent e;
    while (PollEvent(e)) events.push_back(e);
    return events;
}

void SdlWindow::SwapBuffers() {
    SDL_GL_SwapWindow(impl_->window);
}
void SdlWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
}

void SdlWindow::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("window: ignoring bad size ", width, "x", height);
        return;
    }
    SDL_SetWindowSize(impl_->window, width, height);
}

void SdlWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(impl_->window, title.c_str());
}

int SdlWindow::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int SdlWindow::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

PixelRect SdlWindow::GameArea() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return FitLetterBox(w, h, impl_->designAspect);
}

float SdlWindow::DesignAspect() const {
    return impl_->designAspect;
}
bool SdlWindow::IsGles() const {
    return impl_->gles;
}

std::string SdlWindow::GlDescription() const {
    auto str = [](GLenum name) {
        // glGetString returns null when it fails, for instance with no current context, and a
        // std::string must not be built from null.
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
}

}  // namespace sh
