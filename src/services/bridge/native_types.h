#pragma once
// What the native bridge's dialogs are for, and where a share goes.

enum class NativeDialogType : int { EXITPAGE = 0, SHAREPOPUP = 2, RATEPOPUP = 3, UPDATEPOPUP = 4, WATCHVIDEO = 5, NONE = 6 };

enum class NativeShare : int { FACEBOOK = 0, TWITTER = 1, WHATSAPP = 2, INSTAGRAM = 3, COMMON = 4 };
