/*
 * Runs the web API client against an nginx that puts what it was sent into its JSON replies, so
 * that a test reads the client's requests out of the client's own results. An operation advances
 * with each MoveNext and ends in one value: a result, an API error, a transport failure or
 * nothing. Tokens and the account name are stored in preferences, so the tests that store them
 * move the persistent folder to a temporary one and back. The tests outside the fixture start no
 * server.
 */
#include "storage/web/web_api_client.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/folders.h"
#include "engine/platform/preferences.h"
#include "engine/platform/system_kind.h"
#include "engine/platform/thread_pool.h"
#include "storage/web/test_server.h"

namespace ember {
namespace {

/// The service answers with what it was sent. nginx knows a request's body only where it forwards the request.
constexpr const char* kService = R"(
    location /api/ { proxy_set_header Sent $request_body; proxy_pass @other/inner/; }
    location = /inner/token { return 200 '{"access_token":"$http_sent","refresh_token":"r&1"}'; }
    location = /inner/token/info { return 200 '{"account":"wren"}'; }
    location = /inner/token/revoke { return 400 '{"error":"unknown token"}'; }
    location = /inner/files {
        if ($request_method = POST) { return 200 $http_sent; }
        return 200 '{"files":[{"id":"$arg_where"},{"type":"inode/directory"}]}';
    }
    location = /inner/files/gone { return 404 '{"error":{"code":404,"message":"no such file"}}'; }
    location = /inner/files/page { return 500 '<html>'; }
    location = /inner/files/emptied { return 204; }
    location /inner/files/ {
        return 200 '{"id":"$request_method $request_uri","name":"$http_authorization","download":"@http/content"}';
    }
    location = /inner/uploads { add_header Location @http/api/uploads/new-$http_upload_length; return 201 '{}'; }
    location /inner/uploads/ { return 200 '{"id":"$request_method $uri","details":"$http_sent"}'; }
    location /content { return 200 'content for $http_authorization'; }
)";

// A request under /api/ is forwarded to /inner/ on nginx's second port with its body copied into a
// header named Sent, which the inner locations write back as $http_sent. That is how a body turns
// up in a token, a folder or the details of a file.
class WebClient : public testing::Test {
protected:
    WebClient() {
        engine::folders::SetPersistent(_folder.Path());
        _client.ClientId = "abc";
        _client.ClientSecret = "s&t=1";
    }
    ~WebClient() override { engine::folders::SetPersistent(_usualFolder); }

    static WebValue Run(WebOperation operation) {
        // Between two steps this waits until the shared pool has nothing left to do, rather than
        // poll in a tight loop.
        while (operation.MoveNext()) {
            engine::ThreadPool::Shared().WaitUntilIdle();
        }
        return operation.Current();
    }

    template <typename T = RemoteFile>
    static T Result(WebOperation operation) {
        // std::get throws when the variant holds something else, so an unexpected error or kind of
        // result fails the test by itself.
        return std::get<T>(std::get<WebApiResult>(Run(std::move(operation))).Value);
    }

    static WebApiError Error(WebOperation operation) { return std::get<WebApiError>(Run(std::move(operation))); }

    static RemoteFile File(const char* id) {
        RemoteFile file;
        file.Id = id;
        return file;
    }

    // Initialised before the constructor's body moves the folder, so the destructor can put the
    // former one back.
    std::filesystem::path _usualFolder = engine::folders::Persistent();
    engine::TemporaryFolder _folder;
    test::TestServer _server{kService};
    WebApiClient _client{_server.http + "/api"};
};

TEST_F(WebClient, TokensAreKeptUntilThePlayerSignsOut) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Run(_client.Authorize("c d"))));
    // The token location returns the request's body as the access token, which makes the form
    // visible: the space in the code and the & and = in the secret are percent-encoded.
    EXPECT_TRUE(_client.AccessToken().starts_with("code=c%20d&client_id=abc&client_secret=s%26t%3D1&"));
    EXPECT_EQ(engine::preferences::Get("web.refresh.96354"), "r&1");

    // A new client with the same id finds the refresh token the first one stored, r&1, and sends
    // it as r%261. It has no secret, and the field is sent empty.
    WebApiClient later(_server.http + "/api");
    later.ClientId = "abc";
    Run(later.RefreshAuthorization());
    EXPECT_EQ(later.AccessToken(), "client_id=abc&client_secret=&refresh_token=r%261&grant_type=refresh_token");

    WebApiClient last(_server.http + "/api");
    last.ClientId = "abc";
    // The server refuses to revoke the token, yet both stored tokens are gone afterwards. The
    // account name is not cleared with them.
    EXPECT_EQ(Error(last.SignOut()).Message, "unknown token");
    EXPECT_FALSE(engine::preferences::Has("web.access.96354"));
    EXPECT_FALSE(engine::preferences::Has("web.refresh.96354"));
    EXPECT_EQ(last.Account(), "wren");
}

TEST_F(WebClient, FilesAreListedMadeUploadedAndDownloaded) {
    _client.SetAccessToken("t/1");
    const RemoteFile file = Result(_client.GetFile("a b?c"));
    // The question mark in the id has to be encoded, or the rest would be taken for a query.
    EXPECT_EQ(file.Id, "GET /inner/files/a%20b%3Fc");
    EXPECT_EQ(file.Title, "Bearer t/1");
    // The address comes from the "download" member of the reply, and the token is sent there too.
    EXPECT_EQ(engine::AsText(Result<Bytes>(_client.DownloadFile(file))), "content for Bearer t/1");
    EXPECT_EQ(Result(_client.UpdateFile(File("7"))).Id, "PUT /inner/files/7");
    EXPECT_TRUE(std::holds_alternative<WebApiResult>(Run(_client.DeleteFile(File("7")))));
    EXPECT_NO_THROW(Result<std::monostate>(_client.DeleteFile(File("emptied")))) << "a reply without a body";
    // This address answers 500. GetFile makes an error of the same reply in the next test.
    EXPECT_EQ(engine::AsText(Result<Bytes>(_client.Download(_server.http + "/api/files/page"))), "<html>")
        << "a download gives whatever the address answers";

    const auto children = Result<std::vector<RemoteFile>>(_client.ListChildren(File("7")));
    ASSERT_EQ(children.size(), 2U);
    // The query asks for folder:7. nginx gives $arg_where undecoded, so the colon still shows as
    // %3A.
    EXPECT_EQ(children[0].Id, "folder%3A7");

    // A POST is answered with its own body, so this folder is read back from the very JSON the
    // client sent.
    const RemoteFile folder = Result(_client.CreateFolder("saves", File("7")));
    EXPECT_TRUE(folder.IsFolder());
    EXPECT_EQ(folder.Parents, std::vector<OptionalText>{"7"});

    // A new upload takes two requests: the first states the length and gets an address in
    // Location, here new-3 for three bytes, and the second puts the bytes there.
    const RemoteFile uploaded = Result(_client.UploadFile({}, {'x', 'y', 'z'}));
    EXPECT_EQ(uploaded.Id, "PUT /inner/uploads/new-3");
    EXPECT_EQ(uploaded.Details, "xyz");
    // With an id, the bytes go to that file's own address instead.
    EXPECT_EQ(Result(_client.UploadFile(File("7"), {'x'})).Id, "PUT /inner/uploads/7");
}

TEST_F(WebClient, EveryProblemEndsInAValue) {
    EXPECT_EQ(Error(_client.GetFile("gone")).Code, 404);
    EXPECT_EQ(Error(_client.DeleteFile(File("gone"))).Message, "no such file");
    // Without a code from the service the error has -1: here the reply is not JSON, then the file
    // has no download address, then the text is no address at all.
    EXPECT_EQ(Error(_client.GetFile("page")).Code, -1);
    EXPECT_EQ(Error(_client.DownloadFile({})).Code, -1);
    EXPECT_EQ(Error(_client.Download("no address")).Code, -1);

    // No exchange with this server gets through, as its certificate is not trusted. GetFile
    // reports that as an error with code 0 and Authorize as a TransportFailure, while
    // CheckCredentials already fails for want of an id.
    WebApiClient stranger(_server.untrusted);
    EXPECT_EQ(Error(stranger.CheckCredentials()).Code, -1);
    EXPECT_EQ(Error(stranger.GetFile("7")).Code, 0);
    EXPECT_TRUE(std::holds_alternative<TransportFailure>(Run(stranger.Authorize())));
}

TEST(WebCredentials, APhonesClientNeedsItsIdAloneAndEveryOtherItsSecretToo) {
    using engine::SystemKind;
    struct Case {
        SystemKind kind;
        OptionalText id;
        OptionalText secret;
        bool accepted;
    };
    // What counts is whether a text is present, not what it holds: an empty id or secret is
    // accepted where nullopt is refused.
    const Case cases[] = {
        {SystemKind::Desktop, "abc", "s", true},          {SystemKind::Desktop, "abc", std::nullopt, false},
        {SystemKind::Desktop, std::nullopt, "s", false},  {SystemKind::Desktop, "", "", true},
        {SystemKind::Android, "abc", std::nullopt, true}, {SystemKind::Android, std::nullopt, "s", false},
        {SystemKind::Android, "", std::nullopt, true},
    };
    for (const Case& each : cases) {
        engine::SetSystemKind(each.kind);
        WebApiClient client("http://127.0.0.1:9");
        client.ClientId = each.id;
        client.ClientSecret = each.secret;
        WebOperation check = client.CheckCredentials();
        while (check.MoveNext()) {
        }
        const auto* error = std::get_if<WebApiError>(&check.Current());
        // get_if gives null when the value is not an error, which here means that the credentials
        // were accepted.
        EXPECT_EQ(error == nullptr, each.accepted) << static_cast<int>(each.kind) << " " << each.id.value_or("-");
        if (error != nullptr) {
            EXPECT_EQ(error->Code, WebApiError::kNoCode);
        }
    }
    // The system kind is shared by the whole process, so later tests would otherwise run as a
    // phone.
    engine::SetSystemKind(SystemKind::Desktop);
}

TEST(WebStoredTexts, AreKeptUnderTheHashOfTheClientIdAndReadAgainOnlyWhereTheyMayHaveChanged) {
    namespace preferences = engine::preferences;
    const std::filesystem::path usual = engine::folders::Persistent();
    const engine::TemporaryFolder folder;
    engine::folders::SetPersistent(folder.Path());
    WebApiClient client("http://127.0.0.1:9");
    // The number is a signed 32-bit hash, each step being 31 times the last value plus the next
    // letter. For "abc" that is 97, then 97 * 31 + 98 = 3105, then 3105 * 31 + 99 = 96354. It may
    // wrap below zero, so a key can hold a minus sign.
    const std::pair<const char*, const char*> keys[] = {
        {"", "web.account.0"},
        {"abc", "web.account.96354"},
        {"polygenelubricants", "web.account.-2147483648"},
        {"灯火のクライアント", "web.account.-363328289"},
    };
    for (const auto& [id, key] : keys) {
        // One client takes each id in turn, so the key has to follow the id it has when the text
        // is stored.
        client.ClientId = id;
        client.SetAccount(id);
        EXPECT_EQ(preferences::Get(key, "absent"), id) << key;
    }

    client.ClientId = "abc";
    // Both are read while nothing is stored, so the client now holds empty texts; the next lines
    // store others under the same keys without its knowing.
    EXPECT_EQ(client.AccessToken(), "");
    EXPECT_EQ(client.RefreshToken(), "");
    preferences::Set("web.access.96354", "from another client");
    preferences::Set("web.refresh.96354", "from another client");
    EXPECT_EQ(client.AccessToken(), "from another client") << "an empty access token is read again";
    EXPECT_EQ(client.RefreshToken(), "") << "an empty refresh token is kept";
    // The client already holds this value and writes nothing, whereas nullopt removes the key.
    client.SetRefreshToken("");
    EXPECT_EQ(preferences::Get("web.refresh.96354"), "from another client") << "the same value is not stored";
    client.SetRefreshToken(std::nullopt);
    EXPECT_FALSE(preferences::Has("web.refresh.96354"));
    // Put back while the temporary folder still exists; it goes at the end of the scope.
    engine::folders::SetPersistent(usual);
}

TEST(WebTokenStep, WaitsAStepOnlyOnceTheTokenHasExpired) {
    WebApiClient client("http://127.0.0.1:9");
    WebOperation fresh = client.WaitForToken();
    EXPECT_FALSE(fresh.MoveNext()) << "a new client's token never expires";

    // A second in the past counts as expired: the wait takes one step and then ends, without an
    // error.
    client.TokenExpiry = std::chrono::system_clock::now() - std::chrono::seconds(1);
    WebOperation expired = client.WaitForToken();
    EXPECT_TRUE(expired.MoveNext());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(expired.Current()));
    EXPECT_FALSE(expired.MoveNext());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(expired.Current()));
}

TEST(WebReplies, MembersOfTheWrongKindReadAsEmpty) {
    using namespace std::chrono;
    using nlohmann::json;
    // The size comes as text and is still read as the number 1024, but an id that is a number is
    // not taken for text. "soon" is no time and gives the earliest one.
    const RemoteFile file(json::parse(R"({"id":5,"size":"1024","created":"2026-03-01T12:00:00Z","changed":"soon",
                                          "marks":{"discarded":true},"folders":[{"id":"a"},{},{"id":1}]})"));
    EXPECT_EQ(file.Id, std::nullopt);
    EXPECT_EQ(file.Number, 1024);
    EXPECT_TRUE(file.Time1 == sys_days(2026y / March / 1) + 12h);
    EXPECT_TRUE(file.Time2 == RemoteFile::Time::min());
    EXPECT_TRUE(file.Flag);
    EXPECT_EQ(file.Parents, (std::vector<OptionalText>{"a", std::nullopt}));

    // An error that is a bare number becomes the message, and the access token beside it is
    // ignored.
    const TokenResponse refused(json::parse(R"({"error":401,"access_token":"t"})"));
    EXPECT_EQ(refused.error->Message, "401");
    EXPECT_EQ(refused.AccessToken, std::nullopt);
    EXPECT_TRUE(ParseFileList(json::parse(R"({"files":"none"})")).empty());
    // The 7 empties the whole list, including the valid entry before it.
    EXPECT_TRUE(ParseFileList(json::parse(R"({"files":[{"id":"a"},7]})")).empty()) << "not an array of objects";
    // Both count as errors: an object without a code gives 0, and null gives -1.
    EXPECT_EQ(ParseError(json::parse(R"({"error":{}})"))->Code, 0);
    EXPECT_EQ(ParseError(json::parse(R"({"error":null})"))->Code, -1);
}

}  // namespace
}  // namespace ember
