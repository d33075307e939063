#pragma once
// One friend's row on the friends page: the name, the picture (a placeholder until the friend's
// own arrives), the check box that selects the friend, and the receive and send buttons, which
// only answer once the friend has sent gives or asks.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class UserItem : public engine::Component {
public:
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Image> ProfilePicture;
    std::string userID;
    int itemIndex = 0;
    engine::Ref<engine::Toggle> checkBox;
    std::shared_ptr<const engine::Picture> PlayerProfilePic;
    engine::Ref<engine::Button> ReceiveButton;
    engine::Ref<engine::Button> SendButton;

    // Takes the friend's gives: the button goes dead and each give is logged and deleted.
    void Receive();
    // Sending goes through the social network, which this game does not reach.
    void Send() {}
    // The friend's picture from the services server's stand-in of the network.
    void LoadProfilePicture();
    // Fetches url into this item's picture file; callback gets the picture once it decodes.
    void DownloadPicture(const std::string& url,
                         std::function<void(std::shared_ptr<const engine::Picture>)> callback);
    void MyPictureCallback(std::shared_ptr<const engine::Picture> texture);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<UserItem>& t);

private:
    void OnChecked(bool on);
};
