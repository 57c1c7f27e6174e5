/*
 * Holds the fixture's helpers that read and write the target file as raw bytes, and the script
 * that hands out replies in order.
 */
#include "tests/transfer/transfer_fixture.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace harvexa::test {

std::string TransferTest::LocalFile() const {
    // A file that cannot be opened reads as an empty string.
    std::ifstream file(local_path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void TransferTest::WriteLocalFile(const std::string& content) const {
    std::ofstream file(local_path_, std::ios::binary | std::ios::trunc);
    file << content;
}

ReplyScript InTurn(std::vector<ScriptedReply> replies) {
    // Copies of the returned script share the list and the counter, so they continue one sequence.
    // Two replies are picked as 0, 1, 1, and so on; the list must hold at least one.
    auto shared = std::make_shared<std::vector<ScriptedReply>>(std::move(replies));
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    return [shared, next](const RecordedRequest&) {
        const std::size_t index = next->fetch_add(1);
        return (*shared)[std::min(index, shared->size() - 1)];
    };
}

}  // namespace harvexa::test
