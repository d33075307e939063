/*
 * Rebuilds the rows of the friends page each time FacebookRequestFriendsHandler raises its friend
 * list event. Each friend becomes a copy of the template, placed by its index, with its buttons
 * enabled according to the requests that page has grouped by sender. The grouping must therefore
 * be filled before the event is raised. The rows are kept in items, which the next list clears and
 * CheckAll walks.
 */
#include "services/social/facebook_friends_handler.h"

#include "services/social/facebook_request_friends_handler.h"

// Listening from Awake: the list may arrive while the page is closed, and is there when it opens.
void FacebookFriendsHandler::Awake() {
    if (!Instance) Instance = this;
    // The returned id is kept because it is what OnDestroy needs to remove this lambda; the event
    // is static and outlives the component, whose this pointer the lambda holds.
    loaded_ = FacebookRequestFriendsHandler::OnFacebookFriendsLoaded.Add(
        [this](FacebookFriends friends) { OnFacebookFriendsLoaded(std::move(friends)); });
}

void FacebookFriendsHandler::OnDestroy() {
    FacebookRequestFriendsHandler::OnFacebookFriendsLoaded.Remove(loaded_);
    if (Instance == this) Instance = nullptr;
}

void FacebookFriendsHandler::OnFacebookFriendsLoaded(FacebookFriends facebookFriends) {
    ClearItems();
    FacebookRequestFriendsHandler* page = FacebookRequestFriendsHandler::Instance;
    if (page && !facebookFriends.data.empty()) {
        if (page->SelectAll) page->SelectAll->interactable = true;
        if (page->AskSelectedButton) page->AskSelectedButton->interactable = true;
    }
    for (size_t i = 0; i < facebookFriends.data.size(); ++i) {
        UserItem* item = AddItem(facebookFriends.data[i], static_cast<int>(i));
        if (!item) continue;
        if (page) {
            const auto entry = page->AppRequestsByFriend.find(item->userID);
            // A friend who sent nothing has no entry, and one whose requests are all of the other
            // kind has an empty list; either way the button is disabled.
            const bool asks = entry != page->AppRequestsByFriend.end() && !entry->second.asks.empty();
            const bool gives = entry != page->AppRequestsByFriend.end() && !entry->second.gives.empty();
            if (item->SendButton) item->SendButton->interactable = asks;
            if (item->ReceiveButton) item->ReceiveButton->interactable = gives;
        }
        item->LoadProfilePicture();
    }
    // With a row height of 96, three rows sit at 0, -96 and -192 and the content is 288 high.
    if (Content) Content->sizeDelta.y = itemHeight * static_cast<float>(items.size());
}

UserItem* FacebookFriendsHandler::AddItem(const User& user, int index) {
    if (!Content || !itemTemplate) return nullptr;
    engine::GameObject* row = engine::GameObject::Instantiate(*itemTemplate, &Content->gameObject().transform);
    auto* item = row ? row->GetComponent<UserItem>() : nullptr;
    if (!item) return nullptr;
    row->SetName("Item" + std::to_string(index));
    row->transform.SetLocalScale(engine::Vector3::One());
    if (auto* rect = row->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {0.0f, -itemHeight * static_cast<float>(index)};
    item->itemIndex = index;
    item->userID = user.id;
    if (item->Name) item->Name->text = user.name;
    // Shown only after its position, id and name are set, so the row never appears with the
    // template's values.
    row->SetActive(true);
    items.emplace_back(item);
    return item;
}

void FacebookFriendsHandler::ClearItems() {
    for (engine::Ref<UserItem>& old : items)
        if (old) {
            // Hidden first, so the old row is out of sight whenever Destroy takes effect.
            old->gameObject().SetActive(false);
            Destroy(&old->gameObject());
        }
    items.clear();
}

void FacebookFriendsHandler::CheckAll(bool on) {
    for (engine::Ref<UserItem>& item : items)
        if (item && item->checkBox) item->checkBox->SetIsOn(on);
}

void FacebookFriendsHandler::Reflect(engine::TypeBuilder<FacebookFriendsHandler>& t) {
    t.Field("ScrollView", &FacebookFriendsHandler::ScrollView)
        .Field("Content", &FacebookFriendsHandler::Content)
        .Field("itemTemplate", &FacebookFriendsHandler::itemTemplate)
        .Field("itemHeight", &FacebookFriendsHandler::itemHeight);
}
