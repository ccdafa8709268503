#pragma once

#include "model/VLAtMemberInfo.h"

#include <QList>

// A form that takes the member picker's answer: the chosen members, their
// ids and whether everybody is mentioned. The picker answers through the
// signal hub (SignalForwarder::ConfirmSelectAtMemberIdList) and the overlay
// host hands the answer to the form that asked.
class AtMemberInfoListTaker {
public:
    virtual ~AtMemberInfoListTaker() = default;
    virtual void SetAtMemberInfoList(QList<VLAtMemberInfo> members, QList<int> at_member_id_list,
                                     bool at_all) = 0;
};
