#pragma once

// Who our Chromium extension is: its ID follows from the public key in public_key.txt beside
// this file (the manifest's "key"), and the native messaging host name is what the extension
// passes to connectNative. The manifests registration writes let only this ID start the host.

namespace harvexa::browser {

// The first 32 hex digits of SHA-256 of the DER public key, 0-f written as a-p.
inline constexpr char kExtensionId[] = "lfhhbbebckbniokhabfbkmhcibfjkebh";
inline constexpr char kExtensionOrigin[] = "chrome-extension://lfhhbbebckbniokhabfbkmhcibfjkebh/";

inline constexpr char kNativeHostName[] = "com.korvocomputers.harvexa";
inline constexpr char kNativeHostProgram[] = "HarvexaHost";

}  // namespace harvexa::browser
