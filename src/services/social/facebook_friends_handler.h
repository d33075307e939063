#pragma once
// Fills the friends page's scrolling list with one row per friend when the friend list arrives.

#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"
#include "services/social/social_records.h"
#include "services/social/user_item.h"

class FacebookFriendsHandler : public engine::Component {
public:
    static inline FacebookFriendsHandler* Instance = nullptr;

    engine::Ref<engine::RectTransform> ScrollView;
    engine::Ref<engine::RectTransform> Content;  // parent of the rows
    engine::Ref<engine::GameObject> itemTemplate;  // a row with its UserItem, kept inactive
    float itemHeight = 96.0f;                      // canvas units from one row to the next
    std::vector<engine::Ref<UserItem>> items;

    void OnFacebookFriendsLoaded(FacebookFriends facebookFriends);
    // Ticks or clears every row's check box.
    void CheckAll(bool on);

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<FacebookFriendsHandler>& t);

private:
    void ClearItems();
    UserItem* AddItem(const User& user, int index);
    engine::Event<FacebookFriends>::Id loaded_{};
};
