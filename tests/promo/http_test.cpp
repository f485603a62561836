// The HTTP service's own rules: addresses, plain http, dropped calls, picture headers.

#include <gtest/gtest.h>

#include "net_world.hpp"
#include "pictures.hpp"
#include "platform/services/image_decode.hpp"

using namespace boo;
using namespace boo::test;

namespace {

// Checks address parsing, the rules for sending a request, and the picture header check that comes
// before decoding. The request tests share a path: call get with a callback, hold the returned
// HttpCall for as long as an answer is wanted, step the world with run, then compare what the
// callback received with the hits the server counted. The hit count matters as much as the result,
// because a refusal must also mean that nothing was sent.
TEST(Http, AddressesAreParsedStrictly) {
    auto u = parseUrl("https://Promo.Example:8443/a?b=c");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->scheme, "https");
    EXPECT_EQ(u->host, "promo.example");
    EXPECT_EQ(u->port, 8443);
    EXPECT_EQ(parseUrl("https://promo.example/")->port, 443);
    for (const char* bad :
         {"", "promo.example/x", "ftp://promo.example/", "file:///etc/passwd", "javascript:alert(1)",
          "https://user:pw@promo.example/", "https://promo.example/a b", "https://promo.example\\@evil/"})
        EXPECT_FALSE(parseUrl(bad)) << bad;
    // Well formed apart from its length of over 3000 characters, so the length is what refuses it.
    EXPECT_FALSE(parseUrl("https://promo.example/" + std::string(3000, 'a')));
}

TEST(Http, PlainHttpOnlyToLoopbackAndOnlyWhenTheRequestAllowsIt) {
    NetWorld w;
    w.server->route("/x", {200, "hi"});
    std::vector<HttpResult> got(3);
    // The index is captured by value because keep has returned long before an answer arrives; got
    // is captured by reference and outlives the calls.
    auto keep = [&](int i) { return [&got, i](const HttpResult& r) { got[static_cast<std::size_t>(i)] = r; }; };
    HttpRequest plain{w.url("/x"), {}, {}, false};
    HttpRequest loop{w.url("/x"), {}, {}, true};
    HttpRequest away{"http://promo.example/x", {}, {}, true};
    // The calls are named so that they live until the end of the test; a call dropped at once
    // would never be answered.
    HttpCall a = w.http().get(plain, keep(0)), b = w.http().get(loop, keep(1)), c = w.http().get(away, keep(2));
    w.run(0.5);
    EXPECT_EQ(got[0].error, HttpError::Refused);
    EXPECT_EQ(got[1].body, "hi");
    EXPECT_TRUE(got[1].ok());
    EXPECT_EQ(got[2].error, HttpError::Refused);
    // One hit from three requests: the two refused ones never reached the server.
    EXPECT_EQ(w.server->hits("/x"), 1);
}

TEST(Http, HttpsIsVerifiedAndNeverFallsBackToPlainHttp) {
    NetWorld w;
    w.server->route("/x", {200, "plain"});
    HttpResult got;
    // The server speaks no TLS: the handshake never completes, and nothing is read.
    HttpCall call = w.http().get(
        {"https://127.0.0.1:" + std::to_string(w.server->port()) + "/x", {500, 800, 100, 1, 1024, 3}, {}, false},
        [&](const HttpResult& r) { got = r; });
    w.run(0.5);
    // Either error will do: a broken connection and a handshake that runs out of time both mean
    // there was no answer.
    EXPECT_TRUE(got.error == HttpError::Network || got.error == HttpError::Timeout) << got.detail;
    EXPECT_TRUE(got.body.empty());
    EXPECT_EQ(w.server->hits("/x"), 0);
}

TEST(Http, ADroppedCallIsNeverAnswered) {
    NetWorld w;
    w.server->route("/slow", {200, "late", {}, Reply::Mode::Delay, 200});
    int answers = 0;
    {
        HttpCall call = w.http().get({w.url("/slow"), {}, {}, true}, [&](const HttpResult&) { ++answers; });
        w.frames();
        EXPECT_TRUE(call.pending());
    }
    EXPECT_EQ(w.http().inFlight(), 0u);
    // Runs on after the drop so that a late answer would have its chance to be counted.
    w.run(1);
    EXPECT_EQ(answers, 0);
}

TEST(Http, OfflineNothingLeavesTheDevice) {
    RuntimeOptions o = defaultOptions();
    o.offline = true;
    NetWorld w(o);
    HttpResult got;
    HttpCall call = w.http().get({w.url("/x"), {}, {}, true}, [&](const HttpResult& r) { got = r; });
    w.run(0.2);
    EXPECT_EQ(got.error, HttpError::Offline);
    EXPECT_EQ(w.server->hits("/x"), 0);
}

TEST(ImageDecode, TheHeaderDecidesBeforeAnyPixelIsDecoded) {
    // The span only points into the string. A temporary passed in place lives to the end of the
    // full expression, which covers the read or the decode.
    auto bytes = [](const std::string& s) {
        return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    auto h = readImageHeader(bytes(pngHeaderOnly(60000, 70000)));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->width, 60000);
    EXPECT_EQ(h->height, 70000);
    std::string why;
    EXPECT_FALSE(decodeImage(bytes(pngHeaderOnly(60000, 70000)), {}, &why));
    // Decoded at four bytes a pixel, this picture would take 16.8 GB. The size in the message
    // shows that the header was the reason for the refusal.
    EXPECT_NE(why.find("60000x70000"), std::string::npos) << why;
    auto jpeg = jpegFile(100, 30);
    auto jh = readImageHeader(bytes(jpeg));
    ASSERT_TRUE(jh);
    EXPECT_EQ(jh->kind, ImageKind::Jpeg);
    EXPECT_EQ(jh->width, 100);
    EXPECT_EQ(jh->height, 30);
    auto img = decodeImage(bytes(jpeg));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->rgba.size(), 100u * 30u * 4u);
    EXPECT_FALSE(decodeImage(bytes(jpeg.substr(0, jpeg.size() / 2)))) << "a cut-off JPEG is refused";
    EXPECT_FALSE(decodeImage(bytes(jpegFile(600, 20)))) << "too wide";
}

}  // namespace
