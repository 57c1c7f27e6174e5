#pragma once

#include <string>
#include <string_view>

namespace harvexa {

// The saved file name of a URL: the URL percent-decoded, then the text after its last "/"
// (all of it when there is none). Decoding comes first, so an encoded slash splits the name
// and the result never holds a "/". Query and fragment stay part of the name; a URL that
// ends in "/" gives "". For a local path, pass the name through SafeFileName.
std::string FileNameFromUrl(std::string_view url);

}  // namespace harvexa
