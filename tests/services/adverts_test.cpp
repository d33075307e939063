// The advert wrapper and its SDK against the local services server: adverts loaded over HTTP,
// shown as overlays, closed and skipped with real presses, and paid only as earned.

#include <gtest/gtest.h>

#include <algorithm>

#include "advert_fixture.h"
#include "platform/input/input.h"
#include "services/ads/advert_source.h"
#include "services/ads/retry_backoff.h"

namespace services_test {
namespace {

using Adverts = AdvertTest;

// The wait is two seconds by the server's own description, so the button is missing on the first
// frame and present after 2.1 seconds.
TEST_F(Adverts, AnInterstitialShowsItsCloseAfterItsWaitAndReportsItsEventsInOrder) {
    SetStock(R"({"closeAfter": 2})");
    ASSERT_TRUE(LoadInterstitial());
    ads->ShowInterstitial();
    Step();
    ASSERT_TRUE(Overlay().FullScreenShown());
    EXPECT_EQ(TextOf("AdvertOverlay/FullScreen/Poster/Band/Title"), "Harbour Hop");
    EXPECT_FALSE(Press("Close")) << "no close button before the wait is over";
    StepSeconds(2.1f);
    ASSERT_TRUE(Overlay().CloseShown());
    EXPECT_TRUE(Press("Close"));
    Step();
    EXPECT_FALSE(Overlay().FullScreenShown());
    // Compared one frame after the close, because the follow-up request would later add a second
    // loaded line to the same log.
    EXPECT_EQ(AdvertEvents(), (std::vector<std::string>{"HandleAdLoaded event received", "HandleAdOpened event received",
                                                         "HandleAdClosed event received"}));
    // A closed interstitial asks for the next at once.
    EXPECT_TRUE(StepUntil([&] { return ads->interstitial && ads->interstitial->IsLoaded(); }));
    // One hit for the load the test asked for and one for the load that followed the close.
    EXPECT_EQ(server.Hits("/ads/interstitial"), 2);
}

// Payment hangs on the earned event and is spent by the first one. Raising it twice pays 1, a skip
// at one of two seconds pays 0, and a failed press on Close changes nothing, so that video still
// runs to its end and pays 1.
TEST_F(Adverts, ARewardedVideoPaysOnlyOnEarnedAndOnlyOncePerShowing) {
    struct Case {
        const char* what;
        std::function<void()> watch;
        int paid;
    };
    const Case cases[] = {
        {"played to its end, then closed", [this] { StepSeconds(2.1f); EXPECT_TRUE(Press("Close")); }, 1},
        {"earned raised twice",
         [this] {
             ads->rewardedAd->events.OnUserEarnedReward.Raise();
             ads->rewardedAd->events.OnUserEarnedReward.Raise();
         },
         1},
        {"skipped half-way", [this] { StepSeconds(1.0f); EXPECT_TRUE(Press("Skip")); }, 0},
        {"a close pressed before the end is not there: the video plays on", [this] { StepSeconds(1.0f); EXPECT_FALSE(Press("Close")); }, 1},
    };
    SetStock(R"({"seconds": 2})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LoadVideo());
        // Counted rather than flagged, so that a second payment for the same showing is caught.
        int paid = 0;
        ads->ShowRewardedVideo([&] { ++paid; });
        Step();
        ASSERT_TRUE(Overlay().FullScreenShown());
        EXPECT_EQ(TextOf("AdvertOverlay/FullScreen/Countdown/Seconds"), "2");
        c.watch();
        // Longer than the whole two-second video, so a case that left it playing reaches its end
        // here. This also gives the double-raise case the real end of its video on top of the two
        // raised events, and it must still pay once.
        StepSeconds(3.0f);
        // A stale event of the video after it is gone pays nobody either.
        ads->HandleUserEarnedReward();
        EXPECT_EQ(paid, c.paid);
        // The early-close and double-raise cases leave their advert on screen, and the next case
        // needs the screen free for its own.
        Dismiss();
    }
}

// The reward comes at the end of the video and not at its close: it is paid after 3.1 of 3
// seconds, while the advert still stands with Earned shown and Skip gone.
TEST_F(Adverts, AVideoOnScreenWithItsEventsInOrderCountsDownAndClosesAfterItsReward) {
    SetStock(R"({"seconds": 3})");
    ASSERT_TRUE(LoadVideo());
    bool paid = false;
    ads->ShowRewardedVideo([&] { paid = true; });
    Step();
    EXPECT_TRUE(Shown("AdvertOverlay/FullScreen/Skip"));
    EXPECT_EQ(TextOf("AdvertOverlay/FullScreen/Poster/Band/Title"), "Oasis Outpost");
    StepSeconds(1.5f);
    // About 1.5 of the 3 seconds remain. The countdown shows a started second as a whole one, so
    // it reads 2 where rounding down would read 1.
    EXPECT_EQ(TextOf("AdvertOverlay/FullScreen/Countdown/Seconds"), "2");
    EXPECT_FALSE(paid);
    StepSeconds(1.6f);
    EXPECT_TRUE(paid);
    EXPECT_TRUE(Shown("AdvertOverlay/FullScreen/Earned"));
    EXPECT_FALSE(Shown("AdvertOverlay/FullScreen/Skip"));
    EXPECT_TRUE(Press("Close"));
    Step();
    // The reward leaves no "event received" line of its own, which is why the payment is checked
    // separately above.
    EXPECT_EQ(AdvertEvents(),
              (std::vector<std::string>{"HandleRewardedAdLoaded event received", "HandleRewardedAdOpening event received",
                                        "HandleRewardedAdClosed event received"}));
}

// The same key is pressed three times with a page waiting on the back stack. During the video it
// is swallowed, after the end it closes the advert, and only the third press, with the advert
// gone, reaches the page.
TEST_F(Adverts, TheBackKeyIsTheAdvertsWhileItShowsAndClosesItOnlyOnceItMayClose) {
    SetStock(R"({"seconds": 2})");
    std::vector<std::string> ran;
    CallMethod page;
    page.methodType = MethodType::NONPARAMETERIZED;
    page.function = [&ran] { ran.push_back("page"); };
    stack->Push(page);
    ASSERT_TRUE(LoadVideo());
    int paid = 0;
    ads->ShowRewardedVideo([&] { ++paid; });
    Step();
    auto back = [&] {
        engine::ScriptedInput(app->GetOrAddModule<engine::InputModule>()).Key(engine::KeyCode::Escape);
        Step(2);
    };
    back();
    EXPECT_TRUE(Overlay().FullScreenShown()) << "a playing video is not closed by the key";
    StepSeconds(2.1f);
    // Closing by key comes after the reward was earned at two seconds, so the single payment
    // checked below must survive this way of closing.
    back();
    EXPECT_FALSE(Overlay().FullScreenShown());
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(ran.empty()) << "the page under the advert never heard the key";
    back();
    EXPECT_EQ(ran, std::vector<std::string>{"page"});
}

// A callback is kept only by a call that really starts a showing. If the first caller's were held
// until a video arrived, that caller would be paid for a video someone else asked to see.
TEST_F(Adverts, ACallerWhoseVideoWasNotReadyIsNeverPaidByALaterOne) {
    SetStock(R"({"seconds": 1})");
    int early = 0, later = 0;
    // With no video ready this call shows nothing but does ask for one. The wait below relies on
    // it, as the test makes no request itself.
    ads->ShowRewardedVideo([&] { ++early; });
    ASSERT_TRUE(StepUntil([&] { return ads->rewardedAdLoaded; }));
    ads->ShowRewardedVideo([&] { ++later; });
    // A second caller while the video shows is turned away and keeps nothing either.
    ads->ShowRewardedVideo([&] { ++early; });
    StepSeconds(1.5f);
    EXPECT_EQ(early, 0);
    EXPECT_EQ(later, 1);
    // One toast for three calls: the caller turned away during the showing gets no message.
    EXPECT_EQ(Twin()->ToastsShown(), std::vector<std::string>{"Please Wait Ad Loading"}) << "the first caller is told to wait";
}

// Both causes end in the same failure event with different messages. With adverts off the request
// count does not move at all, so the refusal is made before the server is contacted.
TEST_F(Adverts, WithNoAdvertToBeHadALoadFailsAsNoFillAndAVideoPaysNothing) {
    struct Case {
        const char* what;
        bool serverOutOfStock;
        bool advertsOff;
        const char* message;
        int serverHits;
    };
    for (const Case& c : {Case{"the server has none", true, false, "no fill", 1},
                          Case{"the developer's adverts off", false, true, "no fill (adverts are off)", 0}}) {
        SCOPED_TRACE(c.what);
        SetStock(c.serverOutOfStock ? R"({"available": false})" : R"({"available": true})");
        ads::AdvertSettings::advertsOff = c.advertsOff;
        const int hitsBefore = server.Hits("/ads/rewarded");
        logs.clear();
        int paid = 0;
        // In the first case this show starts the load. In the second a retry is already waiting
        // from the first case's failure.
        ads->ShowRewardedVideo([&] { ++paid; });
        ASSERT_TRUE(StepUntilLogged(std::string("HandleRewardedAdFailedToLoad event received with message: ") + c.message));
        // Asked again right after the failure, this must neither keep the callback for the event
        // raised below nor send a second request: the hit count still allows only one.
        ads->ShowRewardedVideo([&] { ++paid; });
        ads->HandleUserEarnedReward();
        Step();
        EXPECT_EQ(paid, 0);
        EXPECT_FALSE(Overlay().FullScreenShown());
        EXPECT_EQ(server.Hits("/ads/rewarded") - hitsBefore, c.serverHits);
        // The next case's load is this one's retry, after its wait.
    }
    // The setting is static and would otherwise stay on for the tests that run after this one in
    // the same process.
    ads::AdvertSettings::advertsOff = false;
}

// A reply that arrives but cannot be used is handled as a failed load, and the failure message has
// to say what was wrong: the description itself for unusable content, the status for a server
// error.
TEST_F(Adverts, AnAnswerThatIsNoAdvertIsALoadFailureNamingWhatIsWrong) {
    struct Case {
        const char* fault;
        const char* says;
    };
    for (const Case& c : {Case{"wrong_content", "advert description from /ads/rewarded"}, Case{"error500", "status 500"}}) {
        SCOPED_TRACE(c.fault);
        // Set before any frame is stepped, so the waiting retry of the previous case already meets
        // the new fault.
        server.SetFault("/ads/rewarded", c.fault);
        logs.clear();
        // The first load is asked for; the second is the first one's retry.
        if (!ads->RewardedRetry().Pending()) ads->RequestRewardBasedVideo();
        // The event name and the reason must stand on the same line. Two separate lines holding
        // one each would not tell that the event carries the reason.
        const bool named = StepUntil([&] {
            return std::any_of(logs.begin(), logs.end(), [&](const std::string& line) {
                return line.find("HandleRewardedAdFailedToLoad") != std::string::npos &&
                       line.find(c.says) != std::string::npos;
            });
        });
        EXPECT_TRUE(named);
        EXPECT_FALSE(ads->rewardedAdLoaded);
    }
}

// The waits run 1, 2, 4 and then 8 seconds. Each turn looks just before the wait ends and just
// after it: for the first retry there is no request at 0.8 seconds and one by 1.1.
TEST_F(Adverts, FailedLoadsAreTriedAgainAfterADoublingWaitAndNotWhileOffline) {
    SetStock(R"({"available": false})");
    ads->RequestInterstitial();
    // The server counts a hit before its answer is back here. Waiting for the load to finish as
    // well makes sure the failure has been handled and the retry wait is set.
    ASSERT_TRUE(StepUntil([&] { return server.Hits("/ads/interstitial") == 1 && !ads->interstitial->IsLoading(); }));
    for (int tries = 2; tries <= 4; ++tries) {
        const float wait = ads->InterstitialRetry().Wait();
        StepSeconds(wait - 0.2f);
        EXPECT_EQ(server.Hits("/ads/interstitial"), tries - 1) << "not before its wait of " << wait << " s";
        StepSeconds(0.3f);
        ASSERT_TRUE(StepUntil([&] { return server.Hits("/ads/interstitial") == tries && !ads->interstitial->IsLoading(); }));
        EXPECT_FLOAT_EQ(ads->InterstitialRetry().Wait(), 2 * wait);
    }
    plugin->isInternetAvailable = false;
    // Well beyond the eight seconds now due, so only the missing connection can be holding the
    // retry back.
    StepSeconds(20.0f);
    EXPECT_EQ(server.Hits("/ads/interstitial"), 4) << "offline, nothing is tried";
    // Back online with stock again: the waiting try goes out and loads.
    SetStock(R"({"available": true})");
    plugin->isInternetAvailable = true;
    ASSERT_TRUE(StepUntil([&] { return ads->interstitial->IsLoaded(); }));
    EXPECT_EQ(ads->InterstitialRetry().Wait(), 0.0f) << "a success starts the waits again from the first";
}

// All nine failures happen at time 100, so the last wait of 60 falls due at exactly 160, with the
// boundary itself counted as due. The doubling would give 64 after 32 and is held at 60. Success
// clears the pending retry and returns the next wait to 1.
TEST(AdvertRetry, TheWaitDoublesFromOneSecondToAMinuteAndStartsAgainAfterASuccess) {
    ads::RetryBackoff retry;
    std::vector<float> waits;
    for (int i = 0; i < 9; ++i) waits.push_back(retry.Failed(100.0f));
    EXPECT_EQ(waits, (std::vector<float>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
    EXPECT_FALSE(retry.Due(159.9f));
    EXPECT_TRUE(retry.Due(160.0f));
    retry.Succeeded();
    EXPECT_FALSE(retry.Pending());
    EXPECT_EQ(retry.Failed(0.0f), 1.0f);
}

// Each refused row has one defect against the accepted first row, and the reason must name that
// field. The kind is part of the check: a well-formed interstitial is refused because a rewarded
// advert was asked for.
TEST(AdvertDescription, AnythingButAWholeDescriptionOfTheKindAskedForIsRefusedByName) {
    struct Case {
        const char* text;
        const char* why;  // empty: read
    };
    const Case cases[] = {
        {R"({"kind": "rewarded", "title": "T", "picture": "/ads/picture.png", "seconds": 5})", ""},
        {R"({"kind": "interstitial", "title": "T", "picture": "/ads/picture.png", "seconds": 5})", "kind is \"interstitial\""},
        {R"({"kind": "rewarded", "picture": "/ads/picture.png", "seconds": 5})", "title is missing"},
        {R"({"kind": "rewarded", "title": "T", "picture": "/p.png", "seconds": 500})", "seconds is not"},
        {R"({"kind": "rewarded", "title": "T", "picture": "http://example.com/p.png", "seconds": 5})", "picture is neither"},
        {R"({"kind": "rewarded", "title": "T", "picture": "/p.png", "seconds": 5, "link": "javascript:x"})", "link is not"},
        {R"({"kind": "rewarded", "title": "T", "picture": "/p.png", "seconds": 5, "color": [2, 0, 0]})", "color has a part"},
        {R"(["kind", "rewarded"])", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string why;
        auto advert = ads::ReadAdvertDescription(c.text, ads::AdKind::Rewarded, &why);
        EXPECT_EQ(advert.has_value(), *c.why == '\0') << why;
        // Searching for an empty reason succeeds at position 0, so the accepted row passes this
        // line too. For the others the reason need only contain the expected words.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// The form is a fixed prefix, 16 digits, a slash and 10 digits, and the whole text must match. The
// refused ones include a second part of 9 digits, a letter among the digits, another prefix and a
// valid id with text after it.
TEST(AdvertUnits, OnlyTheSdksUnitFormIsAUnit) {
    EXPECT_TRUE(ads::IsAdvertUnitId("sa-app-pub-7316402958170442/2750183946"));
    for (const char* bad : {"", "sa-app-pub-7316402958170442/275018394", "sa-app-pub-731640295817044x/2750183946",
                            "xx-app-pub-7316402958170442/2750183946", "sa-app-pub-7316402958170442/2750183946&a=b"})
        EXPECT_FALSE(ads::IsAdvertUnitId(bad)) << bad;
}

}  // namespace
}  // namespace services_test
