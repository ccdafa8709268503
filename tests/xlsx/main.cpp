/*
 * Joins the xlsx test classes into one test program.
 */
#include "CellReferenceTest.h"
#include "DamagedSheetTest.h"
#include "SheetReadTest.h"
#include "TemplateWriteTest.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

// With QCoreApplication, no listed class may use widgets or pixmaps.
VL_TEST_MAIN(QCoreApplication, CellReferenceTest, SheetReadTest, DamagedSheetTest, TemplateWriteTest)
