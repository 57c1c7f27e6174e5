#pragma once

// Answers longer than the browser takes in one message go out in pieces: the answer's JSON
// text is cut into parts that each fit one message once quoted as a JSON string.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace harvexa::host {

// The messages that carry `answer`: the answer itself when it fits `limit` bytes, else
// {"id": id, "piece": i, "pieces": n, "text": part} for i = 1..n, whose parts joined give
// the answer's JSON text. Parts are cut between UTF-8 characters.
std::vector<std::string> AnswerMessages(const nlohmann::json& answer, std::size_t limit);

}  // namespace harvexa::host
