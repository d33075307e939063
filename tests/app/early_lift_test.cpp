// A finger lifted before the gun is ready fires nothing, and the player is told to hold on;
// a lift once the gun is ready fires and says nothing. On shipped level 1 at a low frame rate.

#include <gtest/gtest.h>

#include <string>

#include "game/play/ui_manager.h"
#include "game/shooting/as_bullet.h"
#include "game/shooting/gun_controller.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "shipped_game.h"

namespace {

using GunState = GunController::GunState;

TEST(EarlyLift, ALiftBeforeTheGunIsReadyShowsTheHoldHintAndFiresNothing) {
    struct Case {
        const char* what;
        float holdSeconds;  // at most this long; a ready gun ends the hold at once
        bool ready;         // the gun is ready when the finger lifts
    };
    const Case cases[] = {
        {"a quick press and lift", 0.5f, false},
        {"a hold until the scope settles", 10.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shipped_test::ShippedGame game("early_lift", 1);
        ASSERT_TRUE(game.started);
        game.options.dt = 1.0f / 20.0f;
        engine::PlayerPrefs::SetInt("Isfirsttime", 0);  // a returning player: no instruction
        game.Step();
        engine::Engine& e = game.session.Engine();
        auto* rig = e.FindByPath("KitControlls/Player/ViewCamera/GunRig");
        GunController* gun = rig ? rig->GetComponent<GunController>() : nullptr;
        engine::GameObject* hint = e.FindByPath("ScopeCanvas/HoldHint");
        ASSERT_NE(gun, nullptr);
        ASSERT_NE(hint, nullptr);
        auto* text = e.FindByPath("ScopeCanvas/HoldHint/Text");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetComponent<engine::Text>()->text, "Hold until the scope settles");
        int bullets = UIManager::_bulletcount;

        engine::ScriptedInput finger(game.session.Input());
        finger.TouchDown(640, 400);
        for (float held = 0.0f; held < c.holdSeconds && gun->gunState() != GunState::Ready; held += game.options.dt)
            game.Step();
        ASSERT_EQ(gun->gunState() == GunState::Ready, c.ready);
        EXPECT_FALSE(hint->ActiveSelf()) << "nothing to say while the finger is down";
        finger.TouchUp();
        game.Step();  // the lift
        game.Step();  // the frame a fire request is taken in

        EXPECT_EQ(hint->ActiveSelf(), !c.ready);
        EXPECT_EQ(e.FindObjectsOfType<AS_Bullet>().size(), c.ready ? 1u : 0u);
        EXPECT_EQ(UIManager::_bulletcount, c.ready ? bullets - 1 : bullets);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("CanIShoot"), 0);
        // The hint is a moment's: gone two seconds later.
        for (int i = 0; i < 40; ++i) game.Step();
        EXPECT_FALSE(hint->ActiveSelf());
    }
}

}  // namespace
