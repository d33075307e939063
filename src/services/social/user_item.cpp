/*
 * Runs one friend's row: a change of the check box is passed to the friends page, receiving
 * deletes the friend's gives, and the picture is downloaded to a file and then shown. The row
 * keeps no requests itself; it finds them on FacebookRequestFriendsHandler::Instance by userID and
 * leaves them alone while there is no page. Set userID and itemIndex before loading the picture:
 * one goes into the address, the other into the file name.
 */
#include "services/social/user_item.h"

#include <utility>

#include "platform/app/application.h"
#include "services/promo/picture_download.h"
#include "services/social/facebook_request_friends_handler.h"
#include "services/url_text.h"

void UserItem::OnEnable() {
    if (checkBox) checkBox->onValueChanged.Add(this, &UserItem::OnChecked);
}

// Undoes OnEnable's Add, so a row switched off and on again still reports each change once.
void UserItem::OnDisable() {
    if (checkBox) checkBox->onValueChanged.Remove(this, &UserItem::OnChecked);
}

void UserItem::OnChecked(bool on) {
    if (FacebookRequestFriendsHandler::Instance) FacebookRequestFriendsHandler::Instance->SetFriendSelected(userID, on);
}

void UserItem::Receive() {
    // The button is disabled before the lookups, so it also goes dead when there is no page or the
    // friend has no entry.
    if (ReceiveButton) ReceiveButton->interactable = false;
    FacebookRequestFriendsHandler* page = FacebookRequestFriendsHandler::Instance;
    if (!page) return;
    const auto entry = page->AppRequestsByFriend.find(userID);
    if (entry == page->AppRequestsByFriend.end()) return;
    for (const AppRequest& give : entry->second.gives) {
        engine::Debug::Log(give.id);
        page->DeleteRequest(give.id);
    }
}

void UserItem::LoadProfilePicture() {
    if (userID.empty()) return;
    // The id came from a server: it is only ever a query value, and the file is named by the row.
    engine::Ref<UserItem> self(this);
    // The answer can come after the row is gone, so the callback tests self before touching it.
    DownloadPicture("/social/picture?id=" + PercentEncode(userID), [self](std::shared_ptr<const engine::Picture> p) {
        if (self) self->MyPictureCallback(std::move(p));
    });
}

void UserItem::DownloadPicture(const std::string& url,
                               std::function<void(std::shared_ptr<const engine::Picture>)> callback) {
    // The row at index 3 writes friend_picture_3.png; rows sharing an index would share the file.
    const std::string path =
        engine::Application::PersistentDataPath() + "/friend_picture_" + std::to_string(itemIndex) + ".png";
    Promo::DownloadPicture(url, path, [callback = std::move(callback)](std::shared_ptr<const engine::Picture> picture) {
        // A failed download stops here, so the row keeps the picture it already shows.
        if (picture) callback(std::move(picture));
    });
}

void UserItem::MyPictureCallback(std::shared_ptr<const engine::Picture> texture) {
    PlayerProfilePic = std::move(texture);
    if (ProfilePicture) ProfilePicture->picture = PlayerProfilePic;
}

void UserItem::Reflect(engine::TypeBuilder<UserItem>& t) {
    t.Field("Name", &UserItem::Name)
        .Field("ProfilePicture", &UserItem::ProfilePicture)
        .Field("userID", &UserItem::userID)
        .Field("itemIndex", &UserItem::itemIndex)
        .Field("checkBox", &UserItem::checkBox)
        .Field("ReceiveButton", &UserItem::ReceiveButton)
        .Field("SendButton", &UserItem::SendButton)
        .Method("Receive", &UserItem::Receive)
        .Method("Send", &UserItem::Send);
}
