/*
 * Shows a hit's points as a badge and takes it away again. OnEnable fetches the Image, so the
 * object must be enabled before Init can set a picture. Init looks the points up in a table of
 * sprite, label and sound, then schedules DisableImage. On a bonus level the lookup is skipped,
 * but the hiding is still scheduled.
 */
#include "game/play/score_text_behaviour.h"

#include "audio/sound_control.h"
#include "game/play/ui_manager.h"

void ScoreTextBehaviour::OnEnable() { imgGameScore.Reset(GetComponent<engine::Image>()); }

void ScoreTextBehaviour::Init(int points) {
    if (!UIManager::SelectedLevelIsBonus()) {
        struct Badge {
            const char* points;
            const std::string* sprite;
            int sound;  // -1: silent
        };
        // The rows point at this component's own sprite names, so the values set in the scene are
        // the ones used. Points of 10 give score10, the label "+10" and sound 5; 15 and 20 have a
        // picture but no sound. A value without a row, such as 11, leaves picture and label as
        // they were.
        const Badge badges[] = {{"5", &score5, 0},   {"6", &score6, 1},   {"7", &score7, 2},
                                {"8", &score8, 3},   {"9", &score9, 4},   {"10", &score10, 5},
                                {"12", &score12, 6}, {"15", &score15, -1}, {"20", &score20, -1}};
        const std::string text = std::to_string(points);
        for (const Badge& b : badges) {
            if (text != b.points) continue;
            if (imgGameScore) imgGameScore->sprite = *b.sprite;
            // The badge pictures are plain shapes; a text on the badge carries the number.
            for (engine::Text* label : GetComponentsInChildren<engine::Text>(true)) label->text = "+" + text;
            if (b.sound >= 0 && SoundControl::_instance) SoundControl::_instance->PlayPointsSound(b.sound);
            break;
        }
    }
    Invoke("DisableImage", 2.0f);
}

void ScoreTextBehaviour::DisableImage() { gameObject().SetActive(false); }

void ScoreTextBehaviour::PlayCrowdSoundInvoke() {
    if (UIManager::instanceRef) UIManager::instanceRef->CrowdCheerAtlast();
}

void ScoreTextBehaviour::Reflect(engine::TypeBuilder<ScoreTextBehaviour>& t) {
    t.Field("score5", &ScoreTextBehaviour::score5)
        .Field("score6", &ScoreTextBehaviour::score6)
        .Field("score7", &ScoreTextBehaviour::score7)
        .Field("score8", &ScoreTextBehaviour::score8)
        .Field("score9", &ScoreTextBehaviour::score9)
        .Field("score10", &ScoreTextBehaviour::score10)
        .Field("score12", &ScoreTextBehaviour::score12)
        .Field("score15", &ScoreTextBehaviour::score15)
        .Field("score20", &ScoreTextBehaviour::score20)
        .Field("imgGameScore", &ScoreTextBehaviour::imgGameScore)
        .Method("Init", &ScoreTextBehaviour::Init)
        .Method("DisableImage", &ScoreTextBehaviour::DisableImage)
        .Method("PlayCrowdSoundInvoke", &ScoreTextBehaviour::PlayCrowdSoundInvoke);
}
