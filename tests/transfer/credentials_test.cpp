/*
 * Checks how a fetch answers a 401: when it asks the prompt, what it sends next and how it ends.
 * The fixture's server hands out the body only for one user and password and challenges everything
 * else. A test queues answers in prompt_, calls Attach and then fetches.
 */
#include <gtest/gtest.h>

#include "tests/transfer/transfer_fixture.h"

namespace harvexa::test {
namespace {

class CredentialTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        server_.SetScript([](const RecordedRequest& request) {
            if (!HasBasicCredentials(request, "anna", "s3cret")) return BasicChallenge("Members");
            return TextReply(200, "private");
        });
    }
    // Works on the current transfer, so it has to be called again after NewTransfer.
    void Attach() { transfer().SetCredentialPrompt(&prompt_); }
    ScriptedCredentialPrompt prompt_;
};

TEST_F(CredentialTest, PromptsOnceAndSendsTheRequestAgain) {
    prompt_.answers.push_back(Credentials{"anna", "s3cret"});
    Attach();
    ASSERT_EQ(FetchOutcome::Done, Fetch("/a.zip"));
    EXPECT_EQ("private", LocalFile());
    EXPECT_EQ((std::vector<std::string>{"127.0.0.1:" + std::to_string(server_.Port()) + " Members"}), prompt_.asked);
    EXPECT_TRUE(HasBasicCredentials(server_.Requests().back(), "anna", "s3cret"));
}

TEST_F(CredentialTest, ACancelOrASecond401FailsWith401) {
    struct Case {
        const char* name;
        std::optional<Credentials> answer;
    };
    const Case kCases[] = {
        {"cancelled", std::nullopt},
        {"wrong password", Credentials{"anna", "wrong"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        NewTransfer();
        prompt_.asked.clear();
        // The second answer would be accepted if the prompt were asked again; the count of 1 below
        // shows that it is not.
        prompt_.answers = {c.answer, Credentials{"anna", "s3cret"}};
        Attach();
        EXPECT_EQ(FetchOutcome::Failed, Fetch("/a.zip"));
        EXPECT_EQ("Site returned error:401", transfer().StatusText());
        EXPECT_EQ(1u, prompt_.asked.size());
    }
}

TEST_F(CredentialTest, WithoutAPromptA401Fails) {
    EXPECT_EQ(FetchOutcome::Failed, Fetch("/a.zip"));
    EXPECT_EQ("Site returned error:401", transfer().StatusText());
}

TEST_F(CredentialTest, AContinuationKeepsTheCredentialsOfTheSession) {
    const ScriptedReply cut = CutReply(4000, 2, 1500);
    const ScriptedReply rest = RangedReply(4000, 2);
    int answered = 0;
    server_.SetScript([&](const RecordedRequest& request) {
        if (!HasBasicCredentials(request, "anna", "s3cret")) return BasicChallenge("Members");
        // Counts authorised requests only, so a challenge uses up no reply: the first gets the
        // body cut at 1500, the next the rest.
        return answered++ == 0 ? cut : rest;
    });
    prompt_.answers.push_back(Credentials{"anna", "s3cret"});
    Attach();

    ASSERT_EQ(FetchOutcome::Done, Fetch("/a.zip"));

    EXPECT_TRUE(FileHoldsGeneratedBytes(local_path_, 2, 4000));
    // A continuation sent without credentials would be challenged and would ask a second time.
    EXPECT_EQ(1u, prompt_.asked.size());
}

}  // namespace
}  // namespace harvexa::test
