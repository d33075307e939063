#pragma once
// What the cross-promotion keeps in the data folder and how it names a promoted app: the file
// of each picture, a picture's address on the server, the store page and the installed check.

#include <memory>
#include <string>

#include "platform/ui/ui.h"

namespace Promo {

// Data folder files, given as the names after the folder ("/vantry_ad.jpg").
inline const std::string kMenuAdFile = "/vantry_ad.jpg";
std::string PictureFile(int index);  // "/AD" + index + ".jpg"
std::string IconFile(int index);     // "/AD" + index + "_I.png"
std::string DataPath(const std::string& file);

// The name of a package's pictures: the part after its last "." ("a.b.racer" gives "racer").
std::string ShortName(const std::string& package);
// "racer.jpg" in portrait builds, "racer_L.jpg" otherwise, under the folder.
std::string PictureUrl(const std::string& folder, const std::string& package, bool portrait);
std::string IconUrl(const std::string& folder, const std::string& package);  // "racer_I.png"

// Opens the store page of a package and reports the house advert's click; nothing (one line)
// for text that is no package id.
void OpenStorePage(const std::string& package);
// Through the bridge's installed-app query; false without a bridge.
bool IsInstalled(const std::string& package);

// The picture in a data folder file; null (one line unless the file is simply missing) when it
// does not read as a picture.
std::shared_ptr<const engine::Picture> ReadPicture(const std::string& file);

}  // namespace Promo
