#pragma once

#include "model/VLAtMemberInfo.h"
#include "widgets/memberpicker/MemberPickerItemWidget.h"

// One mentionable member of the mention picker: the shared picker row over
// the member's record of the mention list.
class AtMemberItemWidget : public MemberPickerItemWidget {
    Q_OBJECT

public:
    explicit AtMemberItemWidget(const VLAtMemberInfo& info, QWidget* parent = nullptr);
    ~AtMemberItemWidget() override;

    const VLAtMemberInfo& info() const { return info_; }

    // The shared row's person for a mentionable member.
    static VLGroupMember PersonOf(const VLAtMemberInfo& info);

private:
    VLAtMemberInfo info_;
};
