/*
 * Runs a page's COM calls from JSON and answers in JSON. Answer parses one request and passes its
 * calls in order to RunCall, which picks a handler by "op"; a handler reports its outcome as an
 * "hr", and the first failed one ends the list. Objects made by create stay in objects_ under
 * their names, so calls in later requests can use them until release or the end of the session.
 * modules_ supplies the class factories and is asked to unload what it can when an object goes.
 * Events that answer no request, from modules and from the window relay, go out through
 * send_event_.
 */
#include "browser_module/host/host_session.h"

#include <cstdint>
#include <vector>

#include <dlfcn.h>

#include "browser_module/host/browser_entries.h"
#include "browser_module/host/class_lookup.h"
#include "browser_module/host/variant_json.h"
#include "browser_module/module/host_seams.h"
#include "platform/shell/start_program.h"

namespace harvexa::host {
namespace {

// Answer reads "hr" from whatever RunCall returns, so a failure must carry it as a number beside
// the text.
nlohmann::json CallFailure(com::HRESULT hr, std::string message) {
    return {{"hr", hr}, {"error", std::move(message)}};
}

// A missing field and one that is not a string both come back empty, so callers test only for an
// empty string or a failed lookup.
std::string TextField(const nlohmann::json& call, const char* name) {
    const auto found = call.find(name);
    return found != call.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The invoke flags of a call's "kind"; 0 for an unknown kind. A plain call is what a script's
// obj.Member(...) passes: method or get.
std::uint16_t InvokeFlags(const nlohmann::json& call) {
    // Only an absent "kind" defaults to a method call. One that is present but not a string reads
    // as empty text and ends as 0, which Invoke turns into an error.
    const std::string kind = call.contains("kind") ? TextField(call, "kind") : "method";
    if (kind == "method") return com::DISPATCH_METHOD | com::DISPATCH_PROPERTYGET;
    if (kind == "get") return com::DISPATCH_PROPERTYGET;
    if (kind == "put") return com::DISPATCH_PROPERTYPUT;
    return 0;
}

// Fixed texts for the codes that a failed IDispatch call commonly gives; any other failure code a
// member returns gets the default text, and the number itself still travels in "hr".
std::string MemberText(com::HRESULT hr) {
    switch (hr) {
        case com::DISP_E_MEMBERNOTFOUND:
            return "Member not found";
        case com::DISP_E_BADPARAMCOUNT:
            return "Invalid number of parameters";
        case com::DISP_E_TYPEMISMATCH:
            return "Type mismatch";
        case com::DISP_E_OVERFLOW:
            return "Out of present range";
        case com::DISP_E_EXCEPTION:
            return "Exception occurred";
        default:
            return "The member failed";
    }
}

}  // namespace

nlohmann::json ErrorAnswer(const nlohmann::json& id, std::string_view code, std::string_view message) {
    return {{"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

// The load callback keeps this pointer, so the session must stay at one address; its copy
// operations are deleted.
HostSession::HostSession(std::function<bool(const nlohmann::json&)> send_event)
    : send_event_(std::move(send_event)), modules_([this](void* module) { InstallBrowserSeams(module); }) {}

// KorvoDown's Navigate goes to the browser, which navigates its focused window, if it has one.
void HostSession::InstallBrowserSeams(void* module) {
    const auto set_navigate_handler = reinterpret_cast<HarvexaSetNavigateHandlerFunction>(
        dlsym(module, browser::kSetNavigateHandlerSymbol));
    // The hook is optional: a module that does not export the symbol is used without it.
    if (set_navigate_handler == nullptr) return;
    // The module takes a plain function pointer, which cannot capture anything, so the session
    // travels as the context argument and is cast back inside.
    set_navigate_handler(
        [](void* context, const char* url) -> std::int32_t {
            auto& session = *static_cast<HostSession*>(context);
            session.send_event_({{"event", "navigate"}, {"url", url}});
            return com::S_OK;
        },
        this);
}

HostSession::~HostSession() {
    // The references go before the members are destroyed, so that when the destructor of modules_
    // asks the modules whether they can unload, this session's objects no longer count.
    for (auto& [name, object] : objects_) object->Release();
    objects_.clear();
}

nlohmann::json HostSession::Answer(std::string_view request) {
    // The false argument makes the parser return a discarded value on bad input instead of
    // throwing.
    const nlohmann::json parsed = nlohmann::json::parse(request, nullptr, false);
    if (parsed.is_discarded()) return ErrorAnswer(nullptr, "bad-json", "The message is not JSON");
    // The id is echoed as whatever JSON it was, and is null when the request has none or is not an
    // object.
    const nlohmann::json id = parsed.is_object() && parsed.contains("id") ? parsed["id"] : nlohmann::json();
    // The tests must stay in this order: parsed is const, and reading a missing key of a const
    // object with [] is undefined.
    if (!parsed.is_object() || !parsed.contains("calls") || !parsed["calls"].is_array()) {
        return ErrorAnswer(id, "bad-request", "A request is an object with a \"calls\" array");
    }
    nlohmann::json results = nlohmann::json::array();
    // Later calls may depend on earlier ones, such as an invoke on an object just created, so the
    // list stops at the first failure. With three calls of which the second fails, "results" has
    // two entries, the last being the failure. An empty list gives an empty array.
    for (const nlohmann::json& call : parsed["calls"]) {
        nlohmann::json result = RunCall(call);
        // Read before the result is moved into the array, because afterwards it no longer holds an
        // "hr".
        const bool failed = com::FAILED(result["hr"].get<com::HRESULT>());
        results.push_back(std::move(result));
        if (failed) break;
    }
    return {{"id", id}, {"results", std::move(results)}};
}

std::optional<nlohmann::json> HostSession::BrowserEntriesChange() {
    if (!watching_browser_entries_) return std::nullopt;
    nlohmann::json entries = ReadBrowserEntries();
    if (entries == told_browser_entries_) return std::nullopt;
    // Remembering the new state before returning it means that one change is reported once; the
    // next call compares against this one.
    told_browser_entries_ = entries;
    return entries;
}

nlohmann::json HostSession::RunCall(const nlohmann::json& call) {
    if (!call.is_object()) return CallFailure(com::E_INVALIDARG, "A call is an object with an \"op\"");
    const std::string op = TextField(call, "op");
    if (op == "invoke") return Invoke(call);
    if (op == "create") return Create(call);
    if (op == "release") return Release(call);
    if (op == "browser-entries") return {{"hr", com::S_OK}, {"value", ReadBrowserEntries()}};
    if (op == "watch-browser-entries") {
        watching_browser_entries_ = true;
        // The snapshot that is answered is also the one kept for comparison, so a change after
        // this read shows up in BrowserEntriesChange. Asking again simply takes a new snapshot.
        told_browser_entries_ = ReadBrowserEntries();
        return {{"hr", com::S_OK}, {"value", told_browser_entries_}};
    }
    if (op == "announce-windows") {
        // The relay is made once and kept. Its Start returns true when it is already listening, so
        // repeating this op is harmless, and after a failure it tries again on the same relay.
        if (window_relay_ == nullptr) window_relay_ = std::make_unique<WindowRelay>(send_event_);
        return window_relay_->Start() ? nlohmann::json{{"hr", com::S_OK}}
                                      : CallFailure(com::E_FAIL, "The host could not announce itself");
    }
    if (op == "window-answer") return WindowAnswer(call);
    if (op == "run-button") return RunButton(call);
    return CallFailure(com::E_INVALIDARG, "Unknown op: " + op);
}

// The name is checked before the class is looked up, so a call with a bad name loads no module.
nlohmann::json HostSession::Create(const nlohmann::json& call) {
    const std::string name = TextField(call, "as");
    if (name.empty()) return CallFailure(com::E_INVALIDARG, "create needs \"as\", the name of the new object");
    // A name in use must be refused here: emplace would leave the old entry in place and the new
    // object's reference would be lost.
    if (objects_.contains(name)) return CallFailure(com::E_INVALIDARG, "An object is already named " + name);
    const ClassLocation location = LocateClass(TextField(call, "class"));
    if (com::FAILED(location.hr)) return CallFailure(location.hr, location.error);

    FactoryResult factory = modules_.GetClassObject(location.module_path, location.clsid);
    if (com::FAILED(factory.hr)) return CallFailure(factory.hr, factory.error);
    void* object = nullptr;
    const com::HRESULT hr = factory.factory->CreateInstance(nullptr, com::IDispatch::kIid, &object);
    // The factory is needed for one object only, so its reference is dropped whether or not
    // CreateInstance succeeded.
    factory.factory->Release();
    if (com::FAILED(hr)) {
        // The module may have been loaded just for this call, and with the factory released it can
        // now be unloaded.
        modules_.FreeUnused();
        return CallFailure(hr, "The class factory could not create the object");
    }
    // The cast relies on having asked for the IDispatch interface above. The map takes over the
    // reference that CreateInstance gave.
    objects_.emplace(name, static_cast<com::IDispatch*>(object));
    return {{"hr", hr}};
}

// The pointer is borrowed from objects_, with no reference added, and holds until the object is
// released. `failure` is written only when the result is null.
com::IDispatch* HostSession::FindObject(const nlohmann::json& call, nlohmann::json& failure) const {
    const std::string name = TextField(call, "object");
    const auto found = objects_.find(name);
    if (found != objects_.end()) return found->second;
    failure = CallFailure(com::E_INVALIDARG, "No object is named " + name);
    return nullptr;
}

nlohmann::json HostSession::Invoke(const nlohmann::json& call) {
    nlohmann::json failure;
    com::IDispatch* object = FindObject(call, failure);
    if (object == nullptr) return failure;

    com::DISPID id = com::DISPID_UNKNOWN;
    // "member" wins when both fields are given; "dispid" is looked at only without it.
    if (call.contains("member")) {
        const std::string member = TextField(call, "member");
        if (com::FAILED(object->GetIDsOfNames(member, &id))) {
            return CallFailure(com::DISP_E_UNKNOWNNAME, "Unknown member: " + member);
        }
    } else if (call.contains("dispid") && call["dispid"].is_number_integer()) {
        id = call["dispid"].get<com::DISPID>();
    } else {
        return CallFailure(com::E_INVALIDARG, "invoke needs \"member\" or \"dispid\"");
    }
    const std::uint16_t flags = InvokeFlags(call);
    if (flags == 0) return CallFailure(com::E_INVALIDARG, "\"kind\" is method, get or put");

    // Arguments keep the order of the JSON array, and a failed conversion reports its index from
    // 0: for [1, 2.5] the fraction has no variant, so "argument" is 1 and the member is not
    // called.
    std::vector<com::Variant> args;
    if (call.contains("args")) {
        if (!call["args"].is_array()) return CallFailure(com::E_INVALIDARG, "\"args\" is an array");
        for (std::size_t i = 0; i < call["args"].size(); ++i) {
            std::optional<com::Variant> value = VariantFromJson(call["args"][i]);
            if (!value) {
                nlohmann::json mismatch = CallFailure(com::DISP_E_TYPEMISMATCH, "Type mismatch");
                mismatch["argument"] = i;
                return mismatch;
            }
            args.push_back(std::move(*value));
        }
    }
    com::Variant value;
    std::uint32_t arg_error = 0;
    const com::HRESULT hr = object->Invoke(id, flags, args, &value, &arg_error);
    if (com::FAILED(hr)) {
        nlohmann::json result = CallFailure(hr, MemberText(hr));
        // arg_error starts at 0, which would read as the first argument, so it is passed on only
        // for the two codes that concern a single argument.
        if (hr == com::DISP_E_TYPEMISMATCH || hr == com::DISP_E_OVERFLOW) result["argument"] = arg_error;
        return result;
    }
    return {{"hr", hr}, {"value", JsonFromVariant(value)}};
}

// A toolbar button runs the program its registration names, with no arguments; the browser
// says only which button was pressed.
nlohmann::json HostSession::RunButton(const nlohmann::json& call) {
    const std::string guid = TextField(call, "guid");
    // The entries are read at each press, so the program is looked up in the current registrations
    // and not in the snapshot kept for watching.
    const nlohmann::json entries = ReadBrowserEntries();
    for (const nlohmann::json& button : entries["buttons"]) {
        // The match is exact, including letter case, and the first matching button decides the
        // outcome.
        if (button.value("guid", "") != guid) continue;
        const std::string program = button["values"].value("Exec", "");
        if (program.empty()) return CallFailure(com::E_INVALIDARG, "The button runs no program");
        return StartProgram({program}) ? nlohmann::json{{"hr", com::S_OK}}
                                       : CallFailure(com::E_FAIL, "The program could not be started: " + program);
    }
    return CallFailure(com::E_INVALIDARG, "No button is registered as " + guid);
}

nlohmann::json HostSession::WindowAnswer(const nlohmann::json& call) {
    // A missing or non-integer field counts as 0, which TakePiece refuses: query numbers and
    // pieces both start at 1.
    const auto number = [&](const char* name) {
        const auto found = call.find(name);
        return found != call.end() && found->is_number_integer() ? found->get<std::int64_t>() : std::int64_t{0};
    };
    const bool taken = window_relay_ != nullptr &&
                       window_relay_->TakePiece(number("query"), static_cast<int>(number("piece")),
                                                static_cast<int>(number("pieces")), TextField(call, "text"));
    return taken ? nlohmann::json{{"hr", com::S_OK}} : CallFailure(com::E_INVALIDARG, "No such question is waiting");
}

nlohmann::json HostSession::Release(const nlohmann::json& call) {
    nlohmann::json failure;
    if (FindObject(call, failure) == nullptr) return failure;
    // FindObject supplies the failure answer, but erasing needs the map position, hence the second
    // lookup.
    const auto found = objects_.find(TextField(call, "object"));
    found->second->Release();
    objects_.erase(found);
    // This comes after the object's reference is gone, since a module that still has a live object
    // would say it cannot unload.
    modules_.FreeUnused();
    return {{"hr", com::S_OK}};
}

}  // namespace harvexa::host
