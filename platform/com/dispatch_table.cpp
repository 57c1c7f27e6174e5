/*
 * Converts a call's arguments to the types a member declares, stopping at the first failure, so a
 * handler runs only once every argument has converted.
 */
#include "platform/com/dispatch_table.h"

namespace harvexa::com {

HRESULT ConvertArguments(const ArgTypes& types, Arguments args, std::vector<Variant>& converted,
                         std::uint32_t* arg_error) {
    if (args.size() != types.size()) return DISP_E_BADPARAMCOUNT;
    // Gives each argument a slot for ChangeType to write into.
    converted.assign(args.size(), Variant());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const HRESULT hr = ChangeType(args[i], types[i], converted[i]);
        if (FAILED(hr)) {
            if (arg_error != nullptr) *arg_error = static_cast<std::uint32_t>(i);
            return hr;
        }
    }
    return S_OK;
}

}  // namespace harvexa::com
