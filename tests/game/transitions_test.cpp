// Panel transitions: slides come back to their own place under an offset parent, a short fade
// still takes time, grow-ins come back to the recorded scale, a popup played again does not
// shrink, and a panel skips its destroyed elements.

#include "game_fixture.h"
#include "platform/tween/tween.h"
#include "ui/transitions/button_anims.h"
#include "ui/transitions/grow_in.h"
#include "ui/transitions/move_ui_base.h"

using namespace engine;
using game_test::GameTest;

namespace {

// Builds the elements under test. Waking fixes an element's start place and its default time, so
// settings applied after that would come too late.
class Transitions : public GameTest {
protected:
    // An element under a parent, woken only after the designer's settings are in place.
    template <class Settings>
    MoveUIBase* Element(GameObject* parent, Settings settings, bool rect = true) {
        GameObject* go = GameObject::Create("Element", parent ? &parent->transform : nullptr);
        go->SetActive(false);
        // Without a rect the element keeps a plain transform, which lets one test cover both kinds
        // of placement.
        if (rect) go->AddComponent<RectTransform>();
        auto* e = go->AddComponent<MoveUIBase>();
        settings(*e);
        go->SetActive(true);
        return e;
    }
};

// Small beside the slides of hundreds of units, and still tight enough for scales near 1.
constexpr float kNear = 0.01f;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, kNear);
    EXPECT_NEAR(a.y, b.y, kNear);
    EXPECT_NEAR(a.z, b.z, kNear);
}

TEST_F(Transitions, SlidesComeBackToTheirOwnPlaceUnderAnOffsetParentAndLeaveTheWayTheyCame) {
    struct Case {
        const char* what;
        bool rect;
        bool xDir, left, up;
        Vector3 offStage;  // where the slide starts and where it leaves to, from the element's place
    };
    const Case cases[] = {
        {"a rect from the left", true, true, true, false, {-900, 0, 0}},
        {"a rect from the right", true, true, false, false, {900, 0, 0}},
        {"a rect from above", true, false, false, true, {0, 900, 0}},
        {"a rect from below", true, false, false, false, {0, -900, 0}},
        {"a plain object from the left", false, true, true, false, {-900, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("Panel");
        // The offset exposes a slide that mixes parent and world coordinates, as it would land 300
        // across and 200 down from its place.
        parent->transform.SetLocalPosition({300, -200, 0});
        if (c.rect) parent->AddComponent<RectTransform>()->anchoredPosition = {300, -200};
        const Vector3 place{40, -60, 0};
        MoveUIBase* e = Element(parent, [&](MoveUIBase& m) {
            m.SetPlace(place);
            m.xDir = c.xDir;
            m.yDir = !c.xDir;
            m.left = c.left;
            m.up = c.up;
            m.addValue = 900;
            m.time = 0.5f;
        }, c.rect);
        // Waking has already moved the element off stage. From the left, 40 - 900 puts it at x
        // -860 before anything plays.
        ExpectNear(e->Place(), place + c.offStage);
        e->CallStart();
        StepSeconds(0.7f);
        ExpectNear(e->Place(), place);
        e->Reverse();
        StepSeconds(0.7f);
        ExpectNear(e->Place(), place + c.offStage);
        // The second entrance shows that leaving did not replace the recorded place with the
        // off-stage one.
        e->CallStart();
        StepSeconds(0.7f);
        ExpectNear(e->Place(), place);
        // The parent is destroyed and a frame run, so the next case starts without this panel.
        Component::Destroy(parent);
        Step();
    }
}

TEST_F(Transitions, AFadeEndsATenthEarlyButNeverTakesNoTime) {
    struct Case {
        float time, fade;
    };
    // Long times lose a tenth of a second and short ones are halved; at 0.2 both rules give 0.1.
    // Subtraction alone would leave nothing of 0.1 and make 0.04 negative.
    for (const Case& c : {Case{1, 0.9f}, Case{0.5f, 0.4f}, Case{0.2f, 0.1f}, Case{0.1f, 0.05f}, Case{0.04f, 0.02f}}) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(MoveUIBase::FadeTime(c.time), c.fade, 1e-6f);
    }

    // A tenth-of-a-second fade is still a fade: part-way after its first frame, whole at its end.
    MoveUIBase* e = Element(nullptr, [](MoveUIBase& m) {
        m.alphaFade = true;
        m.time = 0.1f;
        m.effectType = EaseType::Linear;
    });
    auto* image = e->gameObject().AddComponent<Image>();
    image->color.a = 0;
    e->CallStart();
    // By the table above this fade lasts 0.05 seconds, so two frames in it must be neither at its
    // start nor at its end.
    Step(2);
    EXPECT_GT(image->color.a, 0.05f);
    EXPECT_LT(image->color.a, 0.95f);
    StepSeconds(0.1f);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    e->Reverse();
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(image->color.a, 0);
}

TEST_F(Transitions, ATextThatPlaysAsItWakesFadesInFromNothing) {
    MoveUIBase* e = Element(nullptr, [](MoveUIBase& m) {
        // The Text has to exist before the element wakes, because directPlay starts the fade then,
        // with no CallStart.
        m.gameObject().AddComponent<Text>();
        m.alphaFade = m.IsText = m.directPlay = true;
        m.time = 0.5f;
        m.effectType = EaseType::Linear;
    });
    auto* text = e->GetComponent<Text>();
    Step();
    EXPECT_LT(text->color.a, 0.5f);
    // A time of 0.5 gives a fade of 0.4 seconds, so this wait runs past its end.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(text->color.a, 1);
}

TEST_F(Transitions, AnElementWithNoTimeAnimatesOverASecond) {
    // No time is set here, and waking must replace the missing value with 1. The slide starts 100
    // to the right and ends at 0.
    MoveUIBase* e = Element(nullptr, [](MoveUIBase& m) {
        m.xDir = true;
        m.addValue = 100;
    });
    EXPECT_FLOAT_EQ(e->time, 1);
    e->CallStart();
    StepSeconds(0.9f);
    // Together with the next check this proves the element is under way at 0.9 seconds, neither
    // still waiting nor already home.
    EXPECT_LT(e->Place().x, 100) << "not there before the second";
    EXPECT_GT(e->Place().x, 0.01f);
    StepSeconds(0.2f);
    EXPECT_NEAR(e->Place().x, 0, kNear);
}

TEST_F(Transitions, AGrowInAfterAShrinkGrowsBackToTheRecordedScale) {
    GameObject* helper = GameObject::Create("Helper");
    auto* grower = helper->AddComponent<tweening>();
    Step(2);  // its own grow-in, from 0 to 1
    GameObject* target = GameObject::Create("Target");
    target->transform.SetLocalScale({2, 2, 1});
    // Shrinks the target to nothing. Its scale of 2, 2, 1 has to be remembered, since it can no
    // longer be read from the object afterwards.
    grower->Resetscale(target);
    StepSeconds(1.2f);
    ExpectNear(target->transform.LocalScale(), {0, 0, 0});
    grower->ScaleTween(target);
    StepSeconds(0.5f);
    // Passing 1 on the way shows that the grow-in is heading for the recorded 2 and not for a
    // plain scale of 1.
    EXPECT_GT(target->transform.LocalScale().x, 1);
    StepSeconds(0.7f);
    ExpectNear(target->transform.LocalScale(), {2, 2, 1});
    // The helper grows the object it is given, and its own scale must stay as it was.
    ExpectNear(helper->transform.LocalScale(), {1, 1, 1});
}

TEST_F(Transitions, GrowingInOrPoppingUpAgainMidWayDoesNotShrinkThePanel) {
    // Each is played three times, a third of the way in each time, then left to finish.
    GameObject* card = GameObject::Create("Card");
    card->SetActive(false);
    card->transform.SetLocalScale({1.5f, 1.5f, 1});
    card->AddComponent<levelcleartween>();
    MoveUIBase* pop = Element(nullptr, [](MoveUIBase& m) {
        m.transform().SetLocalScale({1.5f, 1.5f, 1});
        m.popup = true;
        m._val = 0.2f;
        m.time = 0.6f;
    });

    // The card restarts by being switched off and on, the popup by another CallStart. If a replay
    // took the half-grown scale as its goal, the panel would end smaller than 1.5.
    for (int i = 0; i < 3; ++i) {
        card->SetActive(false);
        card->SetActive(true);
        pop->CallStart();
        StepSeconds(0.2f);
    }
    StepSeconds(1.5f);
    ExpectNear(card->transform.LocalScale(), {1.5f, 1.5f, 1});
    ExpectNear(pop->transform().LocalScale(), {1.5f, 1.5f, 1});
}

TEST_F(Transitions, APanelPlaysItsElementsAndSkipsDestroyedOnes) {
    GameObject* panel = GameObject::Create("Panel");
    GameObject* backdrop = GameObject::Create("Backdrop");
    auto* dark = backdrop->AddComponent<Image>();
    // Starts switched off, so that finding it on later proves CallAllAnims did it.
    dark->SetEnabled(false);
    auto* anims = panel->AddComponent<ButtonAnims>();
    anims->blackScreen = true;
    anims->_blackTexture.Reset(backdrop);
    auto slide = [](MoveUIBase& m) {
        m.xDir = true;
        m.addValue = 500;
        m.time = 0.3f;
    };
    MoveUIBase* gone = Element(panel, slide);
    MoveUIBase* kept = Element(panel, slide);
    // Both elements live through a frame before one is destroyed, so the panel has had the chance
    // to know the one it must skip.
    Step();
    Component::Destroy(&gone->gameObject());
    Step();

    anims->CallAllAnims();
    EXPECT_TRUE(dark->Enabled());
    StepSeconds(0.5f);
    EXPECT_NEAR(kept->Place().x, 0, kNear);
    anims->ReverseAll();
    // The backdrop goes at once, while the elements are still sliding out.
    EXPECT_FALSE(dark->Enabled());
    StepSeconds(0.5f);
    EXPECT_NEAR(kept->Place().x, 500, kNear);
}

}  // namespace
