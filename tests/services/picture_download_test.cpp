// A promoted app's picture fetched from the local services server into the data folder: put in
// place only when it came whole and decodes as a PNG or JPEG within the caps; anything else
// leaves no file behind and the picture already there untouched. Also how a package id names
// its pictures and how the download day is stored.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "game_fixture.h"
#include "local_server.h"
#include "platform/app/application.h"
#include "services/promo/picture_download.h"
#include "services/promo/promo_files.h"
#include "services/promo/vantry_ad_handler.h"

namespace {

std::string Picture(engine::PictureFormat format, int width = 24, int height = 16) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    return engine::EncodePicture(width, height, rgba, format);
}

// A PNG whose header claims 10000 x 10000 pixels over a few bytes of data.
std::string ClaimsAHugePicture() {
    std::string png = Picture(engine::PictureFormat::Png);
    for (size_t at : {size_t{16}, size_t{20}}) {  // width and height of the header chunk, big-endian
        png[at] = 0;
        png[at + 1] = 0;
        png[at + 2] = static_cast<char>(0x27);
        png[at + 3] = static_cast<char>(0x10);
    }
    return png;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class PictureDownload : public game_test::GameTest {
protected:
    // Fetches the server's file into the data folder; the outcome once done came.
    std::optional<bool> Fetch(const std::string& serverPath, const std::string& file) {
        return FetchAddress(server.Url(serverPath), file);
    }
    std::optional<bool> FetchAddress(const std::string& url, const std::string& file) {
        std::optional<bool> outcome;
        Promo::DownloadPicture(url, Promo::DataPath(file), [&](bool ok) { outcome = ok; });
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!outcome && std::chrono::steady_clock::now() < give_up) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return outcome;
    }
    testing_support::LocalServer server;
};

struct Served {
    const char* name;
    std::string bytes;     // the file on the server; empty for none
    const char* fault;     // set on its path, or null
    bool arrives;
    const char* why;       // part of the one error line when it does not
};

void PrintTo(const Served& s, std::ostream* out) { *out << s.name; }

class PictureDownloadCase : public PictureDownload, public ::testing::WithParamInterface<Served> {};

TEST_P(PictureDownloadCase, TakesThePlaceOnlyWhenWholeAndAPicture) {
    const Served& c = GetParam();
    const std::string before = Picture(engine::PictureFormat::Jpeg, 8, 8);
    {
        std::ofstream old(Promo::DataPath("/AD0.jpg"), std::ios::binary);
        old << before;
    }
    if (!c.bytes.empty()) server.WriteData("pictures/shot.jpg", c.bytes);
    if (c.fault) server.SetFault("/pictures/shot.jpg", c.fault);
    if (!c.arrives) expectedErrors = 1;

    ASSERT_EQ(Fetch("/pictures/shot.jpg", "/AD0.jpg"), c.arrives);
    EXPECT_EQ(ReadBytes(Promo::DataPath("/AD0.jpg")), c.arrives ? c.bytes : before);
    EXPECT_FALSE(std::filesystem::exists(Promo::PartialPath(Promo::DataPath("/AD0.jpg"))));
    if (!c.arrives) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(server.Url("/pictures/shot.jpg")), std::string::npos) << "the line names the address";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureDownloadCase,
    ::testing::Values(Served{"Jpeg", Picture(engine::PictureFormat::Jpeg), nullptr, true, ""},
                      Served{"PngUnderAJpegName", Picture(engine::PictureFormat::Png), nullptr, true, ""},
                      Served{"NotOnTheServer", "", nullptr, false, "status 404"},
                      Served{"ErrorPage", "", "error500", false, "status 500"},
                      Served{"HtmlInsteadOfThePicture", Picture(engine::PictureFormat::Jpeg), "wrong_content", false,
                             "not a PNG or JPEG picture"},
                      Served{"CutShort", Picture(engine::PictureFormat::Jpeg), "truncate", false, ""},
                      Served{"Oversized", "", "oversize", false, ""},
                      Served{"RedirectedToHttp", Picture(engine::PictureFormat::Jpeg), "redirect_http", false, "http"},
                      Served{"JpegStartThatDoesNotDecode", std::string("\xff\xd8\xff\xe0 not really a picture"), nullptr,
                             false, "does not decode"},
                      Served{"ClaimsAHugeSize", ClaimsAHugePicture(), nullptr, false, "pixels allowed"}));

TEST_F(PictureDownload, AddressesAreFetchedAsPublishedNeverDowngradedToHttp) {
    const std::string bytes = Picture(engine::PictureFormat::Jpeg);
    server.WriteData("pictures/https_logo.jpg", bytes);
    server.WriteData("pictures/http_logo.jpg", Picture(engine::PictureFormat::Png));
    // A name holding "https" is the file it names.
    ASSERT_EQ(Fetch("/pictures/https_logo.jpg", "/AD0.jpg"), true);
    EXPECT_EQ(ReadBytes(Promo::DataPath("/AD0.jpg")), bytes);
    // An https address stays https: this plain http server cannot answer it.
    expectedErrors = 1;
    const std::string secure = "https://127.0.0.1:" + std::to_string(server.Port()) + "/pictures/https_logo.jpg";
    EXPECT_EQ(FetchAddress(secure, "/AD1.jpg"), false);
    EXPECT_FALSE(std::filesystem::exists(Promo::DataPath("/AD1.jpg")));
    EXPECT_EQ(server.Hits("/pictures/https_logo.jpg"), 1) << "the https request reached no route";
}

TEST(PromotedAppNames, APackagesLastNameNamesItsPictures) {
    struct Case {
        const char* package;
        bool portrait;
        const char* picture;
        const char* icon;
    };
    for (const Case& c : {Case{"a.b.racer", true, "F/racer.jpg", "F/racer_I.png"},
                          Case{"a.b.racer", false, "F/racer_L.jpg", "F/racer_I.png"},
                          Case{"com.example.Duck_Pond2", false, "F/Duck_Pond2_L.jpg", "F/Duck_Pond2_I.png"}}) {
        EXPECT_EQ(Promo::PictureUrl("F/", c.package, c.portrait), c.picture);
        EXPECT_EQ(Promo::IconUrl("F/", c.package), c.icon);
    }
    EXPECT_EQ(Promo::PictureFile(3), "/AD3.jpg");
    EXPECT_EQ(Promo::IconFile(3), "/AD3_I.png");
}

TEST(MenuAdvertDay, IsStoredAsAnIsoDateAndOnlyThatFormReadsBack) {
    using namespace std::chrono;
    const sys_days day = year{2020} / November / 5;
    EXPECT_EQ(VantryAdHandler_Vantry::IsoDate(day), "2020-11-05");
    EXPECT_EQ(VantryAdHandler_Vantry::ParseIsoDate("2020-11-05"), day);
    for (const char* bad : {"", "05/11/2020 00:00:00", "2020-13-01", "2020-02-30", "2020-11-05x", "20-11-05"})
        EXPECT_EQ(VantryAdHandler_Vantry::ParseIsoDate(bad), std::nullopt) << bad;
}

}  // namespace
