/*
 * Runs one registry command given as a list of words and writes its outcome to the console's
 * streams. RunRegCommand recognises the operation, then the key name, then the options, and
 * collects them in a Request; the store is not touched until all of them are accepted. Command
 * then carries the request out through the registry functions and turns each error code into a
 * message and an exit status. Results, questions and usage go to `out`, errors to `err`, and
 * answers are read from `in`.
 */
#include "platform/registry/tool/reg_command.h"

#include <strings.h>

#include <istream>
#include <optional>
#include <ostream>

#include "platform/registry/registry.h"
#include "platform/registry/tool/key_name.h"
#include "platform/registry/tool/value_text.h"

namespace harvexa::reg::tool {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr const char* kDone = "The operation completed successfully.";
constexpr const char* kCanceled = "The operation was canceled by the user.";
constexpr const char* kIndent = "    ";

// Printed for the general help and for the help of each operation alike. The options listed here
// are those ParseOptions accepts, so a change to one concerns the other.
constexpr const char* kUsage =
    "harvexa-reg QUERY | ADD | DELETE ...\n"
    "harvexa-reg /? | --help | --version\n"
    "\n"
    "Shows and changes the registry store that holds the settings of Download Harvexa\n"
    "(HKCU\\Software\\KorvoComputers\\Download Harvexa\\2.2), in the manner of reg.exe.\n"
    "\n"
    "  harvexa-reg QUERY KeyName [/v ValueName | /ve] [/s]\n"
    "  harvexa-reg ADD KeyName [/v ValueName | /ve] [/t Type] [/d Data] [/f]\n"
    "  harvexa-reg DELETE KeyName [/v ValueName | /ve | /va] [/f]\n"
    "\n"
    "  KeyName    ROOT\\SubKey, ROOT one of HKCU, HKLM, HKCR (or HKEY_CURRENT_USER, ...)\n"
    "  /v         the value to query, add or delete; /ve the (Default) value\n"
    "  /va        every value of the key\n"
    "  /s         query the key and all its subkeys\n"
    "  /t         REG_SZ (the default), REG_DWORD or REG_BINARY\n"
    "  /d         the data: text, a number (decimal or 0x hex) or hex digits\n"
    "  /f         no question before overwriting or deleting\n"
    "\n"
    "Exit status: 0 done, 1 failed or declined.\n"
    "\n"
    "Environment: the store is the file named by HARVEXA_REGISTRY, else\n"
    "$XDG_CONFIG_HOME/KorvoComputers/registry.sqlite (or ~/.config/... below HOME).\n";

enum class Operation { Query, Add, Delete };

// What the command line asked for, as ParseOptions leaves it. An unset value_name and an empty one
// differ: unset means the operation concerns the key itself, empty means its default value.
// `all_values` is set for Delete only, and not together with value_name.
struct Request {
    Operation operation = Operation::Query;
    std::string operation_name;  // as usage hints name it: "QUERY", "ADD", "DELETE"
    KeyName key;
    std::optional<std::string> value_name;  // "" for /ve
    bool all_values = false;
    std::optional<std::string> type;
    std::optional<std::string> data;
    bool force = false;
    bool recurse = false;
};

// The views need not end in a null character, so the length is compared first and then bounds
// strncasecmp. Without that test a prefix such as "que" would pass for "query".
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string ShownName(std::string_view name) { return name.empty() ? "(Default)" : std::string(name); }

// Errors about the store file name its path, because the environment can move it. The path is
// worked out when the message is built, not when the failure happened.
std::string ErrorText(long error) {
    switch (error) {
    case kErrorFileNotFound:
        return "The system was unable to find the specified registry key or value.";
    case kErrorAccessDenied:
        return "Access is denied. (" + StorePath() + ")";
    case kErrorRegistryCorrupt:
        return "The registry store " + StorePath() + " is damaged or is not a registry store.";
    case kErrorCantOpen:
        return "The registry store " + StorePath() + " cannot be opened.";
    case kErrorCantRead:
        return "The registry store " + StorePath() + " cannot be read.";
    case kErrorCantWrite:
        return "The registry store " + StorePath() + " cannot be written.";
    case kErrorKeyDeleted:
        return "Illegal operation attempted on a registry key that has been marked for deletion.";
    default:
        return "The operation failed with error " + std::to_string(error) + ".";
    }
}

// Carries out one parsed request. It keeps references only, so the request and the console must
// outlive it. Each operation returns the exit status, and each failure that ends it prints one
// message on the way out.
class Command {
public:
    Command(const Request& request, Console& console) : request_(request), console_(console) {}

    int Run() {
        switch (request_.operation) {
        case Operation::Query:
            return Query();
        case Operation::Add:
            return Add();
        case Operation::Delete:
            return Delete();
        }
        // Reached only if the operation holds none of the three named values.
        return kExitFailed;
    }

private:
    int Fail(long error) {
        console_.err << "ERROR: " << ErrorText(error) << "\n";
        return kExitFailed;
    }

    int Done() {
        console_.out << kDone << "\n";
        return kExitDone;
    }

    // True for Yes; an end of input or an unreadable answer counts as No.
    bool Confirm(const std::string& question) {
        // Asks again after an answer that is neither yes nor no, an empty line included. Carriage
        // returns and spaces are dropped from the end only, so "YES \r" counts as yes while " yes"
        // brings the question back. A last line without a line break is still read as an answer.
        for (;;) {
            // The prompt ends without a line break, so it is flushed to be visible before the read
            // waits.
            console_.out << question << " (Yes/No)? " << std::flush;
            std::string answer;
            if (!std::getline(console_.in, answer)) break;
            while (!answer.empty() && (answer.back() == '\r' || answer.back() == ' ')) answer.pop_back();
            if (SameText(answer, "y") || SameText(answer, "yes")) return true;
            if (SameText(answer, "n") || SameText(answer, "no")) break;
        }
        console_.out << "\n" << kCanceled << "\n";
        return false;
    }

    void PrintValue(const std::string& name, std::uint32_t type, const std::vector<std::uint8_t>& data) {
        console_.out << kIndent << ShownName(name) << kIndent << TypeName(type) << kIndent << DataText(type, data)
                     << "\n";
    }

    // Reads one value; kErrorFileNotFound when it is absent.
    static long ReadValue(Hkey key, const std::string& name, std::uint32_t* type, std::vector<std::uint8_t>* data) {
        // The first call asks for the size alone, the second for the data. Another process may
        // store a longer value in between: if 4 bytes were announced and 10 are there now, the
        // second call reports kErrorMoreData and both calls are made again. If the value shrank
        // instead, the resize after the loop's check cuts the buffer to the size really read.
        for (;;) {
            std::uint32_t size = 0;
            if (const long error = RegQueryValueEx(key, name, type, nullptr, &size); error != kErrorSuccess) {
                return error;
            }
            data->resize(size);
            const long error = RegQueryValueEx(key, name, type, data->data(), &size);
            if (error == kErrorMoreData) continue;
            data->resize(size);
            return error;
        }
    }

    int Query() {
        ScopedKey key;
        if (const long error = RegOpenKeyEx(request_.key.root, request_.key.subkey, key.receive()); error != kErrorSuccess) {
            return Fail(error);
        }
        // The tree search prints its own headings and treats an absent value as no match, so it
        // branches off before the single-key output begins.
        if (request_.recurse) return QueryTree(key.get());
        const std::string full = request_.key.Full();
        if (request_.value_name) {
            std::uint32_t type = kRegNone;
            std::vector<std::uint8_t> data;
            const long error = ReadValue(key.get(), *request_.value_name, &type, &data);
            // An unset default value is a normal state of a key and is shown as such with exit
            // status 0. A missing value with a name is an error. The heading is printed only after
            // the read, so a failed lookup leaves nothing on `out`.
            if (error == kErrorFileNotFound && request_.value_name->empty()) {
                console_.out << "\n" << full << "\n" << kIndent << "(Default)" << kIndent << "REG_SZ" << kIndent
                             << "(value not set)\n\n";
                return kExitDone;
            }
            if (error != kErrorSuccess) return Fail(error);
            console_.out << "\n" << full << "\n";
            PrintValue(*request_.value_name, type, data);
            console_.out << "\n";
            return kExitDone;
        }
        // Without a value name the key's own values come first, then the full names of its direct
        // subkeys, which are listed but not opened. A failure midway leaves the lines already
        // printed in place.
        console_.out << "\n" << full << "\n";
        if (const long error = PrintValues(key.get()); error != kErrorSuccess) return Fail(error);
        console_.out << "\n";
        std::string name;
        std::uint32_t index = 0;
        long error = kErrorSuccess;
        while ((error = RegEnumKey(key.get(), index++, &name)) == kErrorSuccess) console_.out << full << "\\" << name << "\n";
        // Running past the last index is how the enumeration ends, so kErrorNoMoreItems is the
        // good outcome here; another code means the list was cut short.
        return error == kErrorNoMoreItems ? kExitDone : Fail(error);
    }

    // Prints the values in index order and turns the end of the list into kErrorSuccess, so that
    // callers need to test for real failures only.
    long PrintValues(Hkey key) {
        std::string name;
        std::uint32_t type = kRegNone;
        std::vector<std::uint8_t> data;
        std::uint32_t index = 0;
        long error = kErrorSuccess;
        while ((error = RegEnumValue(key, index++, &name, &type, &data)) == kErrorSuccess) PrintValue(name, type, data);
        return error == kErrorNoMoreItems ? kErrorSuccess : error;
    }

    int QueryTree(Hkey key) {
        console_.out << "\n";
        int matches = 0;
        if (const long error = PrintTree(key, request_.key.Full(), &matches); error != kErrorSuccess) return Fail(error);
        // A listing of the whole tree succeeds once it is printed. A search for one value also
        // depends on the count: 0 matches give exit status 1, so a script can tell that nothing
        // was found.
        if (!request_.value_name) return kExitDone;
        console_.out << "End of search: " << matches << " match(es) found.\n";
        return matches > 0 ? kExitDone : kExitFailed;
    }

    // Prints one block per key, the key first and then its subkeys in name order.
    long PrintTree(Hkey key, const std::string& full, int* matches) {
        // With a value name, keys that lack the value print nothing but their subkeys are still
        // searched. A key adds at most 1 to `*matches`, and the count is shared by the whole
        // recursion. Other read errors end the search.
        if (request_.value_name) {
            std::uint32_t type = kRegNone;
            std::vector<std::uint8_t> data;
            const long error = ReadValue(key, *request_.value_name, &type, &data);
            if (error == kErrorSuccess) {
                console_.out << full << "\n";
                PrintValue(*request_.value_name, type, data);
                console_.out << "\n";
                ++*matches;
            } else if (error != kErrorFileNotFound) {
                return error;
            }
        } else {
            console_.out << full << "\n";
            if (const long error = PrintValues(key); error != kErrorSuccess) return error;
            console_.out << "\n";
        }
        std::string name;
        long error = kErrorSuccess;
        for (std::uint32_t index = 0; (error = RegEnumKey(key, index, &name)) == kErrorSuccess; ++index) {
            // The child lives for one pass of the loop, so during the recursion there is one such
            // object for each level of depth, not for each key. The full name grows with each
            // level: "HKEY_CURRENT_USER\A" and subkey "B" give "HKEY_CURRENT_USER\A\B".
            ScopedKey child;
            if (const long opened = RegOpenKeyEx(key, name, child.receive()); opened != kErrorSuccess) return opened;
            if (const long failed = PrintTree(child.get(), full + "\\" + name, matches); failed != kErrorSuccess) {
                return failed;
            }
        }
        return error == kErrorNoMoreItems ? kErrorSuccess : error;
    }

    int Add() {
        const Request& r = request_;
        // Without a value name only the key is created. ParseOptions has refused a type or data in
        // this case, so none is dropped here.
        if (!r.value_name) {
            ScopedKey key;
            const long error = RegCreateKeyEx(r.key.root, r.key.subkey, key.receive());
            return error == kErrorSuccess ? Done() : Fail(error);
        }
        // ParseOptions has already checked the type name, which is why the result is dereferenced
        // without a test. Missing data is converted as empty text, and the conversion comes before
        // any change, so bad data leaves the store as it was.
        const std::uint32_t type = r.type ? *TypeFromName(*r.type) : kRegSz;
        const auto data = DataFromText(type, r.data.value_or(""));
        if (!data) {
            console_.err << "ERROR: Invalid syntax. Specify valid "
                         << (type == kRegDword ? "numeric" : "hexadecimal") << " value for '/d'.\n"
                         << "Type \"harvexa-reg ADD /?\" for usage.\n";
            return kExitFailed;
        }
        // The question comes before RegCreateKeyEx, so declining it does not leave a new empty key
        // behind. With /f the lookup is skipped as well as the question.
        if (!r.force && ValueExists(*r.value_name) && !Confirm("Value " + ShownName(*r.value_name) + " exists, overwrite")) {
            return kExitFailed;
        }
        ScopedKey key;
        if (const long error = RegCreateKeyEx(r.key.root, r.key.subkey, key.receive()); error != kErrorSuccess) {
            return Fail(error);
        }
        const long error = RegSetValueEx(key.get(), *r.value_name, type, data->data(), static_cast<std::uint32_t>(data->size()));
        return error == kErrorSuccess ? Done() : Fail(error);
    }

    // Asks for the size only, without reading data. A key that cannot be opened counts as having
    // no such value; Add then goes on to create the key, and a lasting problem with the store is
    // reported from there.
    bool ValueExists(const std::string& name) {
        ScopedKey key;
        if (RegOpenKeyEx(request_.key.root, request_.key.subkey, key.receive()) != kErrorSuccess) return false;
        std::uint32_t size = 0;
        return RegQueryValueEx(key.get(), name, nullptr, nullptr, &size) == kErrorSuccess;
    }

    int Delete() {
        const Request& r = request_;
        ScopedKey key;
        // Opened for all three forms of deletion, so a missing key is reported before the user is
        // asked anything.
        if (const long error = RegOpenKeyEx(r.key.root, r.key.subkey, key.receive()); error != kErrorSuccess) {
            return Fail(error);
        }
        if (r.value_name) {
            // The value is looked up first for the same reason: nobody should confirm the deletion
            // of something absent. The size itself is not used.
            std::uint32_t size = 0;
            if (const long error = RegQueryValueEx(key.get(), *r.value_name, nullptr, nullptr, &size); error != kErrorSuccess) {
                return Fail(error);
            }
            if (!r.force && !Confirm("Delete the registry value " + ShownName(*r.value_name))) return kExitFailed;
            const long error = RegDeleteValue(key.get(), *r.value_name);
            return error == kErrorSuccess ? Done() : Fail(error);
        }
        if (r.all_values) {
            if (!r.force && !Confirm("Delete all values under the registry key " + r.key.Full())) return kExitFailed;
            std::string name;
            long error = kErrorSuccess;
            // Deleting shifts the indexes down: always take value number 0.
            while ((error = RegEnumValue(key.get(), 0, &name, nullptr, nullptr)) == kErrorSuccess) {
                if (const long failed = RegDeleteValue(key.get(), name); failed != kErrorSuccess) return Fail(failed);
            }
            // The loop stops once value number 0 no longer exists. If a deletion fails earlier,
            // the values removed before it stay removed, since each one is deleted by a call of
            // its own.
            return error == kErrorNoMoreItems ? Done() : Fail(error);
        }
        if (!r.force && !Confirm("Permanently delete the registry key " + r.key.Full())) return kExitFailed;
        // The handle served to show that the key exists. It is given up before the deletion, which
        // names the key by root and subkey instead.
        key.Reset();
        const long error = RegDeleteTree(r.key.root, r.key.subkey);
        return error == kErrorSuccess ? Done() : Fail(error);
    }

    const Request& request_;
    Console& console_;
};

int InvalidSyntax(Console& console, const std::string& operation) {
    console.err << "ERROR: Invalid syntax.\nType \"harvexa-reg " << operation << " /?\" for usage.\n";
    return kExitFailed;
}

int InvalidKeyName(Console& console, const std::string& operation) {
    console.err << "ERROR: Invalid key name.\nType \"harvexa-reg " << operation << " /?\" for usage.\n";
    return kExitFailed;
}

// Accepts either prefix and any letter case: "-VE" has 3 characters, one more than "ve", and
// matches. The size is tested first, so an empty argument is refused before its first character is
// read.
bool IsOption(std::string_view argument, std::string_view name) {
    return argument.size() == name.size() + 1 && (argument[0] == '/' || argument[0] == '-') &&
           SameText(argument.substr(1), name);
}

// Fills `request` from the arguments after the key; false on anything the operation does
// not take, a repeated option or a missing option argument.
bool ParseOptions(const std::vector<std::string>& arguments, Request* request) {
    const bool query = request->operation == Operation::Query;
    const bool add = request->operation == Operation::Add;
    const bool remove = request->operation == Operation::Delete;
    bool seen_f = false, seen_s = false;
    // Arguments 0 and 1 are the operation and the key. An option with data takes the next argument
    // as it stands and skips it, even if it looks like an option: in "ADD HKCU\A /v N /d /f",
    // index 2 takes "N", index 4 takes "/f" as the data, and `force` stays false.
    for (std::size_t i = 2; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool has_next = i + 1 < arguments.size();
        // Makes /v, /ve and /va exclude each other. A second one fails its condition, falls
        // through to the last branch and is refused, as is an option of another operation.
        const bool value_chosen = request->value_name.has_value() || request->all_values;
        if (IsOption(argument, "v") && has_next && !value_chosen) {
            request->value_name = arguments[++i];
        } else if (IsOption(argument, "ve") && !value_chosen) {
            request->value_name = "";
        } else if (IsOption(argument, "va") && remove && !value_chosen) {
            request->all_values = true;
        } else if (IsOption(argument, "t") && add && has_next && !request->type) {
            request->type = arguments[++i];
            if (!TypeFromName(*request->type)) return false;
        } else if (IsOption(argument, "d") && add && has_next && !request->data) {
            request->data = arguments[++i];
        } else if (IsOption(argument, "f") && (add || remove) && !seen_f) {
            request->force = seen_f = true;
        } else if (IsOption(argument, "s") && query && !seen_s) {
            request->recurse = seen_s = true;
        } else {
            return false;
        }
    }
    // Type and data belong to a value.
    return !(add && (request->type || request->data) && !request->value_name);
}

}  // namespace

// The view is on a string constant and stays valid for the whole run.
std::string_view RegUsage() { return kUsage; }

int RunRegCommand(const std::vector<std::string>& arguments, Console& console) {
    if (arguments.empty()) {
        console.err << "ERROR: Invalid syntax.\nType \"harvexa-reg /?\" for usage.\n";
        return kExitFailed;
    }
    if (IsOption(arguments[0], "?")) {
        console.out << kUsage;
        return kExitDone;
    }
    Request request;
    if (SameText(arguments[0], "query")) {
        request.operation = Operation::Query;
        request.operation_name = "QUERY";
    } else if (SameText(arguments[0], "add")) {
        request.operation = Operation::Add;
        request.operation_name = "ADD";
    } else if (SameText(arguments[0], "delete")) {
        request.operation = Operation::Delete;
        request.operation_name = "DELETE";
    } else {
        console.err << "ERROR: Invalid syntax.\nType \"harvexa-reg /?\" for usage.\n";
        return kExitFailed;
    }
    // Help is checked before the key name is parsed, since "/?" is not a key and would be refused
    // as one.
    if (arguments.size() >= 2 && IsOption(arguments[1], "?")) {
        console.out << kUsage;
        return kExitDone;
    }
    if (arguments.size() < 2) return InvalidSyntax(console, request.operation_name);
    if (!ParseKeyName(arguments[1], &request.key)) return InvalidKeyName(console, request.operation_name);
    if (!ParseOptions(arguments, &request)) return InvalidSyntax(console, request.operation_name);
    // A whole root is never deleted.
    const bool deletes_key = request.operation == Operation::Delete && !request.value_name && !request.all_values;
    // Only deleting the key itself is barred: "DELETE HKCU" ends here with status 1, while "DELETE
    // HKCU /va" goes on and clears the root's own values.
    if (deletes_key && request.key.subkey.empty()) return InvalidKeyName(console, request.operation_name);
    return Command(request, console).Run();
}

}  // namespace harvexa::reg::tool
