/*
 * Builds the whole style sheet as one string, joining literal pieces with the shared font family
 * and an image path. Pieces break off in the middle of a rule wherever the font goes in, so a
 * piece is often not valid by itself and has to be edited together with its neighbours. Rules find
 * their widgets by object name, so renaming a widget without changing its selector here silently
 * drops its looks.
 */
#include "activities/CommentPanelSheet.h"

#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"

QString CommentPanelSheet()
{
    // Ends without a semicolon: the piece after each use begins with one, and without it the font
    // would run into the next declaration.
    const QString font = QStringLiteral("font-family: ") + kUiFontFamily;
    // The reply toggle is a check box whose indicator is sized to nothing, which leaves only its
    // text visible. The close check box keeps its indicator and uses the same picture checked and
    // unchecked, so its look does not follow its state. The quoted comment's selector has no
    // class, so it matches a widget of any type with that name.
    return
        // Where a comment or a reply is written.
        QStringLiteral(
            "QTextEdit#comment_text_edit_{background: #FFFFFF;border: 1px solid #CCCCCC;"
            "border-radius: 8px;") +
        font +
        QStringLiteral(
            ";font-size: 16px;padding: 12px;color: #333333;}"
            "QTextEdit#comment_text_edit_:focus{border: 1px solid #738DBA;}"
            "QPushButton#mention_button_{") +
        font +
        QStringLiteral(
            ";font-size: 16px;color: #738DBA;border: 0px;}"
            "QPushButton#mention_button_::hover{text-decoration: underline;}"
            "QLabel#mention_count_label_{") +
        font +
        QStringLiteral(
            ";font-size: 16px;color: #333333;border: 0px;}"
            "QPushButton#send_button_{font-size: 16px;") +
        font +
        QStringLiteral(
            ";border-radius: 8px;color: #FFFFFF;background: #216AE9;}"
            "QPushButton#send_button_::hover{background:#1556C7;}"
            "QPushButton#send_button_::disabled{color: #999999;background: #E5E5E5;}"
            // A row's actions and the comment it answers.
            "QPushButton#delete_button_{border:0px;") +
        font +
        QStringLiteral(
            ";font-size: 14px;color: #BA293B;}"
            "QCheckBox#reply_toggle_{border:0px;") +
        font +
        QStringLiteral(
            ";font-size: 14px;color: #4C72B4;spacing:0px;}"
            "QCheckBox#reply_toggle_::indicator{width: 0px;height: 0px;}"
            "#target_comment_label_{background: transparent;border: 1px solid #CCCCCC;"
            "border-radius: 8px;") +
        font +
        QStringLiteral(
            ";font-size: 16px;margin-left:4px;padding: 11px;color: #151515;}"
            // The page bar.
            "QPushButton#previous_page_button_{border:0px;") +
        font +
        QStringLiteral(
            ";font-size: 14px;color: #666666;}"
            "QPushButton#previous_page_button_::checked{color: #cccccc;}"
            "QPushButton#next_page_button_{border:0px;") +
        font +
        QStringLiteral(
            ";font-size: 14px;color: #666666;border: 1px red;}"
            "QPushButton#next_page_button_::checked{color: #cccccc;}"
            "QPushButton#page_button_{border: solid red;") +
        font +
        QStringLiteral(
            ";font-size: 14px;color: #666666;border: 1px red;}"
            "QPushButton#page_button_::checked{color: #cccccc;}"
            "QCheckBox#close_check_box_{font-family:") +
        kUiFontFamily +
        QStringLiteral(
            ";color:#4C72B4;font-size:14px;spacing:0px;}"
            "QCheckBox#close_check_box_::indicator{width: 24px;height: 24px;}"
            "QCheckBox#close_check_box_::indicator:unchecked{image:url(") +
        kImgCloseComment + QStringLiteral(");}QCheckBox#close_check_box_::indicator:checked{image:url(") +
        kImgCloseComment + QStringLiteral(");}");
}
