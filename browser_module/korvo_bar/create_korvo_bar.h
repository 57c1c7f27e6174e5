#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace harvexa {

// A new KorvoBar object, answered for `iid` (IUnknown, IDispatch or IKorvoBar) with one
// reference in *object; the browser module's class factory makes the same.
com::HRESULT CreateKorvoBar(const com::IID& iid, void** object);

}  // namespace harvexa
