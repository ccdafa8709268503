/*
 * Maps a mention record to the person the shared picker row is built from, and keeps a copy of the
 * whole record beside it.
 */
#include "activities/AtMemberItemWidget.h"

AtMemberItemWidget::AtMemberItemWidget(const VLAtMemberInfo& info, QWidget* parent)
    : MemberPickerItemWidget(PersonOf(info), parent), info_(info)
{
}

AtMemberItemWidget::~AtMemberItemWidget() = default;

VLGroupMember AtMemberItemWidget::PersonOf(const VLAtMemberInfo& info)
{
    VLGroupMember person;
    person.id = info.member;
    person.nickname = info.alias;
    person.portrait_qc = info.portrait_qc;
    return person;
}
