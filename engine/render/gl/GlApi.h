#pragma once
// The GL entry points: libepoxy's loader on the desktop; in the browser the GLES 3.0
// functions (WebGL 2) are linked directly, with no loader.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace sh::gl {

inline bool IsDesktopGl() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

// The context's version as major * 10 + minor.
inline int ContextVersion() {
#if defined(__EMSCRIPTEN__)
    return 30;
#else
    return epoxy_gl_version();
#endif
}

}  // namespace sh::gl
