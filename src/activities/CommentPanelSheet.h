#pragma once

#include <QString>

// The one style sheet of a comment panel, set on the panel: the comment box
// and the rows' reply boxes (their editors, @ buttons, counts and send
// buttons), the rows' delete and reply actions, the quoted comments, and
// the page bar's buttons and "收起评论". The rows and their texts carry no
// sheet of their own.
QString CommentPanelSheet();
