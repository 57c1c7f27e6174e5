#pragma once

#include <cstdint>

// The seam through which the host that loads Harvexa.so navigates the browser window that has
// the focus (docs/browser-module.md). Plain C, so that any loader can install it.
extern "C" {

// Navigates the focused browser window to `url` (UTF-8) and returns an HRESULT: S_OK also
// when no browser window has the focus (nothing happens then), an error HRESULT when the
// browser failed. Called on the thread that called the member.
typedef std::int32_t (*HarvexaNavigateHandler)(void* context, const char* url);

}
