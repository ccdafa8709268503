/*
 * Reads people from an .xlsx sheet and writes the sample sheet that has the same layout.
 * ReadMembers on an unchanged template skips the header and gives two people, 张三 with 11111111111
 * and 李四 with 22222222222.
 */
#include "organization/MemberSheet.h"

#include "common/Logging.h"
#include "xlsx/Document.h"

#include <QSet>

namespace member_sheet {

namespace {

constexpr int kPhoneLength = 11;

QString CellText(const QXlsx::Document& sheet, int row, int column)
{
    const QXlsx::Cell* cell = sheet.cellAt(row, column);
    // A missing cell reads as empty text, so a row without a phone fails the length test and is
    // skipped.
    return cell ? cell->value().toString() : QString();
}

}  // namespace

QVector<VLOrgMember> ReadMembers(const QString& path)
{
    const QXlsx::Document sheet(path);
    if (!sheet.errorString().isEmpty()) {
        // Only logged: reading goes on with whatever cells the document has, and with none the
        // result is empty.
        qCWarning(lcOrganization) << "member sheet:" << sheet.errorString();
    }
    QVector<VLOrgMember> members;
    QSet<QString> phones;
    for (int row = 2; sheet.cellAt(row, 1); ++row) {
        const QString name = CellText(sheet, row, 1);
        // An empty name ends the list, while an unfit phone below only skips its row.
        if (name.isEmpty()) {
            break;
        }
        const QString phone = CellText(sheet, row, 2);
        if (phone.size() != kPhoneLength || phones.contains(phone)) {
            continue;
        }
        phones.insert(phone);
        members.append(VLOrgMember(phone, name, QString()));
    }
    return members;
}

bool WriteTemplate(const QString& path)
{
    QXlsx::Document sheet;
    const char* const cells[][2] = {{"A1", "姓名"},        {"B1", "手机号"}, {"A2", "张三"},
                                    {"B2", "11111111111"}, {"A3", "李四"},   {"B3", "22222222222"}};
    for (const auto& cell : cells) {
        sheet.write(QXlsx::CellReference(QString::fromUtf8(cell[0])), QString::fromUtf8(cell[1]),
                    QXlsx::Format());
    }
    if (!sheet.saveAs(path)) {
        qCWarning(lcOrganization) << "member template:" << sheet.errorString();
        return false;
    }
    return true;
}

}  // namespace member_sheet
