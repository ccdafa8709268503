/*
 * Hands the model test classes to VL_TEST_MAIN with QCoreApplication as application type; a new
 * class needs its include and its name there.
 */
#include "CircleRulesTest.h"
#include "CommentTextTest.h"
#include "CrossThreadRecordTest.h"
#include "GroupEventRulesTest.h"
#include "OrgMemberRulesTest.h"
#include "RecordParserTest.h"
#include "StreamLayoutTest.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

VL_TEST_MAIN(QCoreApplication, RecordParserTest, StreamLayoutTest, CrossThreadRecordTest, GroupEventRulesTest,
             OrgMemberRulesTest, CircleRulesTest, CommentTextTest)
