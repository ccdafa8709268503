#pragma once

#include <QObject>

// The rules of an organisation's member list: who may act on whom, the order
// by type, the name search, the user's own membership, the grouped phone
// number and the order of an import.
class OrgMemberRulesTest : public QObject {
    Q_OBJECT

private slots:
    void Rights_data();
    void Rights();
    void OrderedByType();
    void NamedLike_data();
    void NamedLike();
    void FindMembership();
    void GroupedPhoneText_data();
    void GroupedPhoneText();
    void BatchMembersByNameThenPhone();
};
