#pragma once

#include <QString>

// The name under which the driver is known to QSqlDatabase::addDatabase().
QString SqlCipherDriverName();

// Makes the "SQLITECIPHER" driver known to QSqlDatabase. A static library
// drops unreferenced registrars, so the program calls this instead; calling it
// again, from any thread, does nothing.
void RegisterSqlCipherDriver();
