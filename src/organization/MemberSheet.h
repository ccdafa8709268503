#pragma once

#include "model/VLOrgMember.h"

#include <QString>
#include <QVector>

// The member sheet of the import: from row 2 on, column A the name and
// column B the mobile number, up to the first row without a name.
namespace member_sheet {

// The file name of the template the import offers.
const QString kTemplateFileName = QStringLiteral("机构成员批量导入模板.xlsx");

// The people of the sheet's current worksheet in sheet order: rows whose
// number has 11 characters, the first row of a number winning over later
// ones. A file that is no readable .xlsx gives nobody. It touches nothing
// but the file, so it runs on any thread.
QVector<VLOrgMember> ReadMembers(const QString& path);

// Writes the template (header, 张三 and 李四) to `path`. False when it
// cannot be saved.
bool WriteTemplate(const QString& path);

}  // namespace member_sheet
