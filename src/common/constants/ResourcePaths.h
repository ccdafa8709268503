/*
 * Turns one macro table of image names and paths into string constants, by handing the table a
 * small macro that defines one constant for each entry. The same table can be expanded again with
 * another macro, for example to fill a list of paths, so a new image needs one new entry and no
 * second list to keep in step. The translation's path at the end is a constant of its own, outside
 * the table, so a walk over the table does not reach it. Each source file that includes the header
 * gets its own constants, set up before those it defines further down.
 */
#pragma once

#include <QString>

// Paths of every image in the resource bundle. Forms never spell a path
// themselves: they take one of these constants for QPixmap, QIcon, QMovie or
// the url() term of a style sheet.
//
// The list is one table so that code (and the tests) can walk every path:
// VL_RESOURCE_PATHS(X) calls X(constant name, path) once per image.
#define VL_RESOURCE_PATHS(X)                                                                  \
    /* resources/ */                                                                          \
    X(kImgBlank, ":/resources/blank.png")                                                     \
    X(kImgFailed, ":/resources/failed.png")                                                   \
    X(kImgBlueReturn, ":/resources/blue_return.png")                                          \
    X(kImgChecked, ":/resources/checked.png")                                                 \
    X(kImgUnchecked, ":/resources/unchecked.png")                                             \
    X(kImgClose, ":/resources/close.png")                                                     \
    X(kImgCloseHover, ":/resources/close_hover.png")                                          \
    X(kImgCloseTips, ":/resources/close_tips.png")                                            \
    X(kImgCloseVideo, ":/resources/close_video.png")                                          \
    X(kImgDown, ":/resources/down.png")                                                       \
    X(kImgUp, ":/resources/up.png")                                                           \
    X(kImgDownload, ":/resources/download.png")                                               \
    X(kImgNext, ":/resources/next.png")                                                       \
    X(kImgPrevious, ":/resources/previous.png")                                               \
    X(kImgDropDown, ":/resources/drop_down.png")                                              \
    X(kImgDropDownHover, ":/resources/drop_down_hover.png")                                   \
    X(kImgHome, ":/resources/home.png")                                                       \
    X(kImgHomeHover, ":/resources/home_hover.png")                                            \
    X(kImgHomePressed, ":/resources/home_pressed.png")                                        \
    X(kImgShrink, ":/resources/shrink.png")                                                   \
    X(kImgGlass, ":/resources/glass.png")                                                     \
    X(kImgGlassSele, ":/resources/glass_sele.png")                                            \
    X(kImgGroupDefaultAvatar, ":/resources/groupDefaultAvatar.png")                           \
    X(kImgLogo, ":/resources/logo.png")                                                       \
    X(kImgMessageBoxShadow, ":/resources/messagebox_shadow.png")                              \
    X(kImgPauseSmall, ":/resources/pause_small.png")                                          \
    X(kImgPlaySmall, ":/resources/play_small.png")                                            \
    X(kImgPlay, ":/resources/play.png")                                                       \
    X(kImgReturn, ":/resources/return.png")                                                   \
    X(kImgUserDefaultAvatar, ":/resources/userDefaultAvatar.png")                             \
    /* resources/institutemanagement/ */                                                      \
    X(kImgCreation, ":/resources/institutemanagement/creation.png")                           \
    X(kImgCreationHover, ":/resources/institutemanagement/creation_hover.png")                \
    X(kImgEditOrgInfo, ":/resources/institutemanagement/edit_org_info.png")                   \
    X(kImgEditOrgInfoHover, ":/resources/institutemanagement/edit_org_info_hover.png")        \
    /* written with "://", which resolves to the same file */                                 \
    X(kImgShowMenu, "://resources/institutemanagement/show_menu.png")                         \
    /* resources/login/ */                                                                    \
    X(kImgAccountLogin, ":/resources/login/account_login.png")                                \
    X(kImgAccountLoginTip, ":/resources/login/account_login_tip.png")                         \
    X(kImgCipher, ":/resources/login/cipher.png")                                             \
    X(kImgCipherHover, ":/resources/login/cipher_hover.png")                                  \
    X(kImgFpComplete, ":/resources/login/fp_complete.png")                                    \
    X(kImgLoginBackground, ":/resources/login/login_background.png")                          \
    X(kImgPlain, ":/resources/login/plain.png")                                               \
    X(kImgPlainHover, ":/resources/login/plain_hover.png")                                    \
    X(kImgQrcodeLogin, ":/resources/login/qrcode_login.png")                                  \
    X(kImgQrcodeLoginTip, ":/resources/login/qrcode_login_tip.png")                           \
    X(kImgOrgDefaultAvatar, ":/resources/login/orgDefaultAvatar.png")                         \
    /* resources/meetingreport/ */                                                            \
    X(kImgFullScreen, ":/resources/meetingreport/fullscreen.png")                             \
    X(kImgNetworkBad, ":/resources/meetingreport/network_bad.png")                            \
    X(kImgNetworkGood, ":/resources/meetingreport/network_good.png")                          \
    X(kImgNetworkNormal, ":/resources/meetingreport/network_normal.png")                      \
    X(kImgNetworkVeryBad, ":/resources/meetingreport/network_verybad.png")                    \
    X(kImgSlideLeft, ":/resources/meetingreport/left.png")                                    \
    X(kImgSlideLeftHover, ":/resources/meetingreport/left_hover.png")                         \
    X(kImgSlideRight, ":/resources/meetingreport/right.png")                                  \
    X(kImgSlideRightHover, ":/resources/meetingreport/right_hover.png")                       \
    X(kImgReportPause, ":/resources/meetingreport/pause.png")                                 \
    X(kImgReportPauseHover, ":/resources/meetingreport/pause_hover.png")                      \
    X(kImgReportPlay, ":/resources/meetingreport/play.png")                                   \
    X(kImgReportPlayHover, ":/resources/meetingreport/play_hover.png")                        \
    X(kImgReportSelected, ":/resources/meetingreport/selected.png")                           \
    X(kImgReportUnselected, ":/resources/meetingreport/unselected.png")                       \
    X(kImgAttend, ":/resources/meetingreport/attend.png")                                     \
    /* resources/meetingreport/voice_discussion/ */                                           \
    X(kImgStartDiscussion, ":/resources/meetingreport/voice_discussion/start_discussion.png") \
    X(kImgEndDiscussion, ":/resources/meetingreport/voice_discussion/end_discussion.png")     \
    X(kImgRenewList, ":/resources/meetingreport/voice_discussion/renew_list.png")             \
    X(kImgDiscussionSearch, ":/resources/meetingreport/voice_discussion/search.png")          \
    X(kImgDiscussionShadow, ":/resources/meetingreport/voice_discussion/shadow.png")          \
    X(kImgEmptyIcon, ":/resources/meetingreport/voice_discussion/empty_icon.png")             \
    /* resources/message/ */                                                                  \
    X(kImgMessage, ":/resources/message/message.png")                                         \
    X(kImgMessageHover, ":/resources/message/message_hover.png")                              \
    X(kImgUnreadState, ":/resources/message/unread_state.png")                                \
    /* resources/myattention/ */                                                              \
    X(kImgRefresh, ":/resources/myattention/refresh.png")                                     \
    X(kImgRefreshClick, ":/resources/myattention/refresh_click.png")                          \
    X(kImgRefreshHover, ":/resources/myattention/refresh_hover.png")                          \
    X(kImgShare, ":/resources/myattention/share.png")                                         \
    X(kImgShareHover, ":/resources/myattention/share_hover.png")                              \
    X(kImgMore, ":/resources/myattention/more.png")                                           \
    X(kImgArtboard, ":/resources/myattention/Artboard.png")                                   \
    X(kImgCloseComment, ":/resources/myattention/close_comment.png")                          \
    X(kImgDocumentLogo, ":/resources/myattention/document_logo.png")                          \
    X(kImgPictureLogo, ":/resources/myattention/picture_logo.png")                            \
    X(kImgVideoLogo, ":/resources/myattention/video_logo.png")                                \
    X(kImgPlaceholder, ":/resources/myattention/placeholder.png")                             \
    X(kImgUnfold, ":/resources/myattention/unfold.png")                                       \
    X(kImgUnfoldHover, ":/resources/myattention/unfold_hover.png")                            \
    /* resources/myattention/activitycontrol/ */                                              \
    X(kImgComment, ":/resources/myattention/activitycontrol/comment.png")                     \
    X(kImgCommentHover, ":/resources/myattention/activitycontrol/comment_hover.png")          \
    X(kImgLike, ":/resources/myattention/activitycontrol/like.png")                           \
    X(kImgLikeHover, ":/resources/myattention/activitycontrol/like_hover.png")                \
    X(kImgLiked, ":/resources/myattention/activitycontrol/liked.png")                         \
    /* resources/myattention/buttongroup/ */                                                  \
    X(kImgButtonClock, ":/resources/myattention/buttongroup/clock.png")                       \
    X(kImgButtonGroupEvent, ":/resources/myattention/buttongroup/groupevent.png")             \
    X(kImgButtonPlane, ":/resources/myattention/buttongroup/plane.png")                       \
    X(kImgButtonVideo, ":/resources/myattention/buttongroup/video.png")                       \
    X(kImgButtonVoice, ":/resources/myattention/buttongroup/voice.png")                       \
    /* resources/myattention/document/ */                                                     \
    X(kImgFileDoc, ":/resources/myattention/document/doc.png")                                \
    X(kImgFilePdf, ":/resources/myattention/document/pdf.png")                                \
    X(kImgFilePpt, ":/resources/myattention/document/ppt.png")                                \
    X(kImgFileXls, ":/resources/myattention/document/xls.png")                                \
    X(kImgFileOther, ":/resources/myattention/document/previewEnableFileType.png")            \
    X(kImgAddFile, ":/resources/myattention/document/add_file.png")                           \
    X(kImgAddFileHover, ":/resources/myattention/document/add_file_hover.png")                \
    X(kImgDownloadFile, ":/resources/myattention/document/download_file.png")                 \
    X(kImgDownloadFileHover, ":/resources/myattention/document/download_file_hover.png")      \
    /* resources/myattention/groupevent/ */                                                   \
    X(kImgEventAdder, ":/resources/myattention/groupevent/adder.png")                         \
    X(kImgEventMinus, ":/resources/myattention/groupevent/minus.png")                         \
    X(kImgEventRadioOff, ":/resources/myattention/groupevent/radio_off.png")                  \
    X(kImgEventRadioOn, ":/resources/myattention/groupevent/radio_on.png")                    \
    X(kImgEventUrlUsed, ":/resources/myattention/groupevent/url_used.png")                    \
    X(kImgEventBack, ":/resources/myattention/groupevent/back.png")                           \
    X(kImgEventLast, ":/resources/myattention/groupevent/last.png")                           \
    X(kImgEventNext, ":/resources/myattention/groupevent/next.png")                           \
    X(kImgEventCheckOff, ":/resources/myattention/groupevent/check_off.png")                  \
    X(kImgEventCheckOn, ":/resources/myattention/groupevent/check_on.png")                    \
    X(kImgEventDialog, ":/resources/myattention/groupevent/dialog.png")                       \
    X(kImgEventDelete, ":/resources/myattention/groupevent/del.png")                          \
    X(kImgEventDown, ":/resources/myattention/groupevent/down.png")                           \
    X(kImgEventEdit, ":/resources/myattention/groupevent/edit.png")                           \
    X(kImgEventEditor, ":/resources/myattention/groupevent/editor.png")                       \
    /* resources/myattention/voice/ */                                                        \
    X(kImgVoicePlay, ":/resources/myattention/voice/voice_play.png")                          \
    X(kImgVoicePlayHover, ":/resources/myattention/voice/voice_play_hover.png")               \
    X(kImgVoicePlaying, ":/resources/myattention/voice/voice_playing.gif")                    \
    /* resources/usertip/ */                                                                  \
    X(kImgHintBack, ":/resources/usertip/hint_back@3x.png")                                   \
    X(kImgHintCore, ":/resources/usertip/hint_core@3x.png")                                   \
    X(kImgHintCreation, ":/resources/usertip/hint_creation@3x.png")                           \
    X(kImgHintCut, ":/resources/usertip/hint_cut@3x.png")                                     \
    X(kImgHintFile, ":/resources/usertip/hint_file@3x.png")                                   \
    X(kImgHintFull, ":/resources/usertip/hint_full@3x.png")                                   \
    X(kImgHintMember, ":/resources/usertip/hint_member@3x.png")                               \
    X(kImgHintPull, ":/resources/usertip/hint_pull@3x.png")                                   \
    X(kImgHintTemplate, ":/resources/usertip/hint_template@3x.png")                           \
    X(kImgHintTitle1, ":/resources/usertip/hint_title1@3x.png")                               \
    X(kImgHintTitle2, ":/resources/usertip/hint_title2@3x.png")                               \
    X(kImgHintVideo, ":/resources/usertip/hint_video@3x.png")                                 \
    X(kImgUserKnowButton, ":/resources/usertip/user_know_button.png")

// For the first entry this gives: const QString kImgBlank =
// QStringLiteral(":/resources/blank.png"); The semicolon belongs to this macro because the table
// puts nothing between its entries; another macro passed to the table must bring its own
// separator, such as a trailing comma for an initializer list. QStringLiteral builds the string's
// data at compile time and accepts only a literal, so a path in the table cannot be a variable or
// a function call.
#define VL_DEFINE_RESOURCE_PATH(name, path) const QString name = QStringLiteral(path);
// The whole table is one logical line joined by backslashes. Every entry but the last therefore
// needs its trailing backslash, and notes inside must use the block form, since a line comment
// would swallow all the entries after it. Using a name twice stops the build as a redefinition,
// but a misspelt path compiles and only shows at run time, as an image that does not load.
// StyleSheets.h joins some of these constants into its sheets, which works because constants of
// one source file are initialized in the order they are defined, and it includes this header
// first.
VL_RESOURCE_PATHS(VL_DEFINE_RESOURCE_PATH)
#undef VL_DEFINE_RESOURCE_PATH

// The translation loaded at start-up.
const QString kZhCnTranslation = QStringLiteral(":/resources/language/localization_zh_CN.qm");
