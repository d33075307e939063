/*
 * Calls the hit operations of the level's targets directly, with no gun or bullet, and checks what
 * changes: the last score, the parts shown and hidden, the particle bursts and the pieces.
 * StartLevel comes first in each test, since a hit changes the scene and the targets are looked up
 * by path in it. Later tests step the game to follow what happens over time, such as pieces being
 * pushed, falling and going away.
 */
#include "game_fixture.h"
#include "game/play/m_game_manager.h"
#include "game/targets/rigid_body_distractor.h"
#include "game/targets/targets_behaviour.h"

using namespace engine;
using game_test::GameTest;

namespace {

class Targets : public GameTest {
protected:
    TargetsBehaviour* Target(std::string_view path) const { return Get<TargetsBehaviour>(path); }
};

TEST_F(Targets, EachKindBreaksInItsOwnWay) {
    // Names the operation a row calls. OwnBottle and Itself are the same operation with a
    // different object: the target's first child, such as the champagne's Body, or the target's
    // own object.
    enum class Hit { Wooden, OwnBottle, Itself, BottleHit };
    struct Case {
        const char* what;
        const char* target;
        Hit hit;
        int score;  // -1: the last-hit score is left as it was
        bool targetActive;
        const char* shown;   // the broken look, or null
        const char* hidden;  // the part of the intact look that goes, or null
        // Compared only when the row shows a broken look, so the Dust in rows without one is never
        // checked.
        ParticleKind burst;
    };
    const Case cases[] = {
        {"a plank only scores", "Range/PlankStand/Plank", Hit::Wooden, 10, true, nullptr, nullptr, ParticleKind::Dust},
        {"a board swaps its board for pieces", "Range/BoardStand/Board", Hit::Wooden, 10, true,
         "Range/BoardStand/BoardPieces", "Range/BoardStand/Board/Intact", ParticleKind::WoodSplinters},
        {"a champagne bottle hit as wood only scores", "Range/ChampagneStand/Champagne", Hit::Wooden, 20, true, nullptr,
         nullptr, ParticleKind::Dust},
        {"a champagne bottle breaks its body", "Range/ChampagneStand/Champagne", Hit::OwnBottle, 20, true,
         "Range/ChampagneStand/ChampagnePieces", "Range/ChampagneStand/Champagne/Body", ParticleKind::GlassShards},
        {"an animated bottle hit as wood only scores", "Range/SpumanteStand/Spumante", Hit::Wooden, 20, true, nullptr,
         nullptr, ParticleKind::Dust},
        {"an animated bottle pops open and scores nothing itself", "Range/SpumanteStand/Spumante", Hit::Itself, -1,
         true, "Range/SpumanteStand/Spumante/Opened", "Range/SpumanteStand/Spumante/Closed",
         ParticleKind::GlassShards},
        {"a bottle shatters", "Range/BottleStand/GlassBottle", Hit::Wooden, 10, false, "Range/BottleStand/BottlePieces",
         nullptr, ParticleKind::GlassShards},
        {"a bottle hit by its own operation only goes", "Range/BottleStand/GlassBottle", Hit::BottleHit, 10, false,
         nullptr, nullptr, ParticleKind::Dust},
        {"a flower pot breaks where it stands", "Range/PotStand/FlowerPot", Hit::Wooden, 10, false, "Range/PotPieces",
         nullptr, ParticleKind::TerracottaChips},
    };
    // The level starts again for each row, because several rows hit the same target and need it
    // intact.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel(0);
        GameObject* go = Find(c.target);
        TargetsBehaviour* t = go->GetComponent<TargetsBehaviour>();
        mGameManager::localScore = -1;
        switch (c.hit) {
            case Hit::Wooden: t->OnWoodenTarget(go->transform.Position(), Vector3::Back(), nullptr); break;
            case Hit::OwnBottle: t->OnBulletchampagneBottleHit(&go->transform.GetChild(0)->gameObject()); break;
            case Hit::Itself: t->OnBulletchampagneBottleHit(go); break;
            case Hit::BottleHit: t->OnBulletBottleHit(); break;
        }
        EXPECT_EQ(mGameManager::localScore, c.score);
        EXPECT_EQ(go->ActiveSelf(), c.targetActive);
        // Walks the target's own children so that a hit cannot hide or show more than its row
        // names. Any other part must be as it began: active, except Opened, which starts hidden.
        // Pieces that lie beside the target are not children of it and are covered by the shown
        // check alone.
        for (int i = 0; i < go->transform.ChildCount(); ++i) {
            GameObject& part = go->transform.GetChild(i)->gameObject();
            bool goes = c.hidden && part.Path() == c.hidden;
            bool comes = c.shown && part.Path() == c.shown;
            if (!goes && !comes) {
                EXPECT_EQ(part.ActiveSelf(), part.Name() != "Opened") << part.Path();
            }
        }
        if (c.hidden) {
            EXPECT_FALSE(Find(c.hidden)->ActiveSelf());
        }
        if (c.shown) {
            GameObject* shown = Find(c.shown);
            // Checked through the parents, not just on the object itself. Broken pieces placed
            // under a target that goes, such as GlassBottle, would be active and still not be
            // seen; BottlePieces is its sibling for that reason.
            EXPECT_TRUE(shown->ActiveInHierarchy());
            auto* burst = shown->GetComponentInChildren<ParticleSystem>();
            ASSERT_NE(burst, nullptr);
            EXPECT_EQ(burst->kind, c.burst);
            EXPECT_TRUE(burst->IsPlaying());
            EXPECT_GT(burst->ParticleCount(), 0);
        }
    }
}

TEST_F(Targets, APoppedBottleCannotBeHitAgainAndPlaysItsAnimation) {
    StartLevel(0);
    GameObject* go = Find("Range/SpumanteStand/Spumante");
    TargetsBehaviour* t = go->GetComponent<TargetsBehaviour>();
    ASSERT_TRUE(t->_ANIM);
    EXPECT_FALSE(t->_ANIM->Enabled());
    t->OnBulletchampagneBottleHit(go);
    EXPECT_TRUE(t->_ANIM->Enabled());
    // With its collider off the bottle can no longer be found by a ray or a contact, which is what
    // prevents a second hit.
    EXPECT_FALSE(go->GetComponent<CapsuleCollider>()->Enabled());
}

TEST_F(Targets, AFlowerPotsPiecesAppearAtThePot) {
    StartLevel(0);
    GameObject* pot = Find("Range/PotStand/FlowerPot");
    // The pot is moved first, so pieces that show up at (7, 4, 29) must have taken the pot's
    // present position and not the place they had in the level.
    pot->transform.SetPosition({7, 4, 29});
    pot->GetComponent<TargetsBehaviour>()->OnWoodenTarget(pot->transform.Position(), Vector3::Back(), nullptr);
    EXPECT_LT(Vector3::Distance(Find("Range/PotPieces")->transform.Position(), {7, 4, 29}), 1e-4f);
    EXPECT_TRUE(Logged("break"));
    EXPECT_TRUE(Logged("Flowwer"));
    EXPECT_TRUE(Logged("FlowerPot"));
}

TEST_F(Targets, EveryHitOnASingleBoardLeavesAHoleThatTravelsWithIt) {
    StartLevel(0);
    GameObject* go = Find("Range/SingleBoard/Frame/Target");
    TargetsBehaviour* t = go->GetComponent<TargetsBehaviour>();
    GameObject* hole = Find("@HitEffect");
    const Vector3 points[] = {{0.2f, 3.1f, 29.9f}, {-0.3f, 2.8f, 29.9f}};
    // The hole object is handed in as the thing to copy; the other tests pass null here and get no
    // hole.
    for (Vector3 p : points) t->OnWoodenTarget(p, Vector3::Back(), hole);
    ASSERT_EQ(go->transform.ChildCount(), 2);
    // Children are in the order of the hits, so child i belongs to points[i].
    for (int i = 0; i < 2; ++i) {
        Transform* h = go->transform.GetChild(i);
        EXPECT_EQ(h->gameObject().Name(), "HitEffect(Clone)");
        EXPECT_LT(Vector3::Distance(h->Position(), points[i]), 1e-4f);
        EXPECT_LT(Vector3::Distance(h->Up(), Vector3::Back()), 1e-4f) << "its up axis along the surface normal";
        EXPECT_EQ(h->gameObject().GetComponent<ParticleSystem>()->kind, ParticleKind::WoodSplinters);
    }
    // Two hits still leave 10 and not 20: this holds the score of the last hit, not a sum.
    EXPECT_EQ(mGameManager::localScore, 10);
    go->transform.SetPosition(go->transform.Position() + Vector3{1, 0, 0});
    // The hole is a child of the board, so it moves along: the first goes from x 0.2 to 1.2.
    EXPECT_LT(Vector3::Distance(go->transform.GetChild(0)->Position(), points[0] + Vector3{1, 0, 0}), 1e-4f);
}

TEST_F(Targets, ASingleBoardSplitsIntoACopyOfItsPiecesAndLosesItsFrame) {
    StartLevel(0);
    GameObject* board = Find("Range/SingleBoard");
    // The target hit here sits inside the frame that is removed, so it goes as well and must not
    // be used after the step.
    Find("Range/SingleBoard/Frame/Target")->GetComponent<TargetsBehaviour>()->ForWoodSingle();
    Step();
    EXPECT_FALSE(board->GetComponent<MeshRenderer>()->Enabled());
    EXPECT_TRUE(board->ActiveSelf()) << "the board object stays, only its look goes";
    EXPECT_EQ(Find("Range/SingleBoard/Frame"), nullptr);
    ASSERT_NE(Find("Range/SingleBoard/BoardSplinters(Clone)"), nullptr);
    EXPECT_TRUE(Find("Range/SingleBoard/BoardSplinters(Clone)")->GetComponent<ParticleSystem>()->IsPlaying());

    // Only single boards split.
    Find("Range/PlankStand/Plank")->GetComponent<TargetsBehaviour>()->ForWoodSingle();
    Step();
    // The plank's parent and grandparent are left alone too, which the next line checks for the
    // grandparent.
    EXPECT_NE(Find("Range/PlankStand/Plank"), nullptr);
    EXPECT_TRUE(Find("Range")->ActiveSelf());
}

TEST_F(Targets, InstantiatingTheBrokenLookHidesTheGrandparent) {
    StartLevel(0);
    // The grandparent of this board is Range, the root of the whole set. The pieces switch on
    // under it and so are active themselves but not visible, which is why ActiveSelf is asked and
    // not ActiveInHierarchy.
    Target("Range/BoardStand/Board")->InstantiateBreakableObject();
    EXPECT_FALSE(Find("Range")->ActiveSelf());
    EXPECT_TRUE(Find("Range/BoardStand/BoardPieces")->ActiveSelf());
}

TEST_F(Targets, PiecesArePushedForHalfASecondThenFallAndGoAfterTwoSeconds) {
    StartLevel(0);
    Target("Range/BottleStand/GlassBottle")->OnWoodenTarget({5, 3, 29.9f}, Vector3::Back(), nullptr);
    // Held by Ref because the pieces are destroyed before the test ends. A Ref then turns false,
    // where a plain pointer would be left dangling.
    Ref<GameObject> pushed(Find("Range/BottleStand/BottlePieces/Top"));
    Ref<GameObject> still(Find("Range/BottleStand/BottlePieces/Bottom"));
    auto* top = pushed->GetComponent<Rigidbody>();
    auto* bottom = still->GetComponent<Rigidbody>();
    // The waits add up to 0.3, 0.6, 1.9 and 2.1 seconds. That puts one check on either side of the
    // half second when the push ends and one on either side of the two seconds when the pieces go.
    StepSeconds(0.3f);
    EXPECT_FALSE(top->isKinematic);
    EXPECT_FALSE(top->useGravity);
    EXPECT_GT(top->velocity().y, 0.5f);
    StepSeconds(0.3f);
    EXPECT_TRUE(top->useGravity);
    EXPECT_FALSE(pushed->GetComponent<RigidBodyDistractor>()->_giveForce);
    // Bottom has no push: it stays kinematic and hangs in place, yet it is destroyed at the same
    // time as Top.
    EXPECT_TRUE(bottom->isKinematic);
    EXPECT_FALSE(bottom->useGravity) << "a piece without a push never gets gravity from it";
    StepSeconds(1.3f);
    EXPECT_TRUE(pushed);
    EXPECT_TRUE(still);
    StepSeconds(0.2f);
    EXPECT_FALSE(pushed);
    EXPECT_FALSE(still);
}

TEST_F(Targets, SelfDestroyHidesItsObjectAfterItsLifetime) {
    StartLevel(0);
    Target("Range/ChampagneStand/Champagne")->OnBulletchampagneBottleHit(Find("Range/ChampagneStand/Champagne/Body"));
    GameObject* pieces = Find("Range/ChampagneStand/ChampagnePieces");
    // Checks at 2.9 and 3.1 seconds enclose a lifetime of three seconds.
    StepSeconds(2.9f);
    EXPECT_TRUE(pieces->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(pieces->ActiveSelf());
    // Find also returns inactive objects, so getting the same pointer back shows that the object
    // still exists.
    EXPECT_EQ(Find("Range/ChampagneStand/ChampagnePieces"), pieces) << "hidden, not destroyed";
}

TEST_F(Targets, InABonusLevelATargetTakesItsHolderUnlessOneIsSet) {
    struct Case {
        int level;
        const char* target;
        const char* holder;  // null: none
    };
    // Level 5 is a bonus level and level 0 is not. KeptBottle stands under KeptHolder but already
    // has BonusHolder set, so that one must survive; taking the parent regardless would give
    // KeptHolder.
    const Case cases[] = {
        {5, "Range/BonusHolder/BonusBottle", "Range/BonusHolder"},
        {5, "Range/KeptHolder/KeptBottle", "Range/BonusHolder"},
        {0, "Range/BonusHolder/BonusBottle", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " on level " + std::to_string(c.level));
        StartLevel(c.level);
        EXPECT_EQ(Target(c.target)->parentobj.Get(), c.holder ? Find(c.holder) : nullptr);
    }
}

TEST_F(Targets, ATargetKnowsTheLevelBeingPlayed) {
    // Level 2 is used because a field left at zero would agree with level 0 by chance.
    StartLevel(2);
    EXPECT_EQ(Target("Range/PlankStand/Plank")->whichlevel, 2);
}

}  // namespace
