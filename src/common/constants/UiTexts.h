/*
 * Holds the Chinese captions, placeholders, menu entries and button texts of the interface as
 * namespace-scope QString constants. Being const, they have internal linkage: a source file that
 * includes this header gets its own set, built during that file's static initialisation in the
 * order written here. A constant defined further down in the same source file may therefore be
 * built from them. QStringLiteral lays the characters out at compile time, so building or copying
 * a text allocates no character data. The texts do not pass through tr(), so an installed
 * translator does not change them.
 */
#pragma once

#include <QString>

// Interface texts that several forms show with the same wording. Texts used by
// one form only stay literals of that form.

// Login window.
const QString kTextProductName = QStringLiteral("Velora交流中心");
const QString kTextEditionName = QStringLiteral("Velora交流中心企业版");
const QString kTextPhonePlaceholder = QStringLiteral("请输入手机号");
const QString kTextEmailPlaceholder = QStringLiteral("请输入邮箱");
const QString kTextEmployerPlaceholder = QStringLiteral("请输入所属单位的全称");
// The 6 to 16 range here and in the confirmation text below is wording and enforces nothing. If
// the accepted password length changes, both texts have to change with it.
const QString kTextPasswordPlaceholder = QStringLiteral("请输入密码（6-16位）");
const QString kTextConfirmPasswordPlaceholder = QStringLiteral("请确认密码（6-16位）");
const QString kTextSmsCodePlaceholder = QStringLiteral("请输入短信验证码");
const QString kTextEmailCodePlaceholder = QStringLiteral("请输入邮箱验证码");
const QString kTextGetSmsCode = QStringLiteral("获取短信验证码");
const QString kTextGetEmailCode = QStringLiteral("获取邮箱验证码");
// Ends without punctuation because kTextAgreementLink carries its own title marks. Set side by
// side, the two read as one sentence: 点击注册即代表同意《Velora用户使用协议》.
const QString kTextAgreementPrefix = QStringLiteral("点击注册即代表同意");
const QString kTextAgreementLink = QStringLiteral("《Velora用户使用协议》");
const QString kTextStartUsing = QStringLiteral("开始使用");

// Main window top bar menu.
const QString kTextMyOrganizations = QStringLiteral("我的机构");
const QString kTextCreateOrganization = QStringLiteral("创建机构");
const QString kTextAboutVelora = QStringLiteral("关于Velora");
const QString kTextLogout = QStringLiteral("退出登录");

// Circles.
const QString kTextCreateGroup = QStringLiteral("创建圈");
// The full-width colon is part of the caption, so a form adds none of its own.
const QString kTextGroupNameCaption = QStringLiteral("名称：");
const QString kTextGroupIntroCaption = QStringLiteral("简介：");
const QString kTextPublicGroup = QStringLiteral("公开圈");
const QString kTextJoinNeedsApproval = QStringLiteral("进圈审核");
const QString kTextUnfollowGroup = QStringLiteral("取消关注");
const QString kTextMembersManagedInOrg = QStringLiteral("请在机构管理中进行成员管理");
const QString kTextShareGroup = QStringLiteral("分享圈");
const QString kTextCopyLink = QStringLiteral("复制链接");
const QString kTextDownloadQrcode = QStringLiteral("下载二维码");
const QString kTextShareHint = QStringLiteral("通过Velora、微信、微博、QQ等方式分享给好友吧！");

// Activities.
const QString kTextActivityPlaceholder = QStringLiteral("请输入您要发布的内容");
const QString kTextCommentPlaceholder = QStringLiteral("请输入评论内容");
const QString kTextReply = QStringLiteral("回复");
const QString kTextCancelReply = QStringLiteral("取消回复");
// A space follows the @ here but not in kTextAtAll, so code that compares or searches for either
// text has to match it exactly.
const QString kTextAtMention = QStringLiteral("@ 提醒谁看");
const QString kTextAtAll = QStringLiteral("@所有人");
const QString kTextReportNotStarted = QStringLiteral("未开始");
const QString kTextReportLive = QStringLiteral("直播中");
const QString kTextReportReplay = QStringLiteral("可回放");
const QString kTextLoading = QStringLiteral("加载中");

// Live reports, meetings and pre-posted reports.
const QString kTextVideoMeeting = QStringLiteral("视频会议");
const QString kTextMeetingNameCaption = QStringLiteral("会议名称：");
// The limit of 14 characters is stated to the user here; the constant does not apply it to a
// field.
const QString kTextMeetingNamePlaceholder = QStringLiteral("不超过14个字符");
const QString kTextMeetingSummaryCaption = QStringLiteral("会议简要：");
const QString kTextMeetingSummaryPlaceholder = QStringLiteral("简要概述会议主要内容");
const QString kTextStartMeeting = QStringLiteral("开始会议");
const QString kTextVoiceReport = QStringLiteral("语音报告");
const QString kTextReportSummaryCaption = QStringLiteral("报告简要：");
const QString kTextReportSummaryPlaceholder = QStringLiteral("请简要描述报告内容");
const QString kTextReportFileCaption = QStringLiteral("报告文件：");
const QString kTextChoosePdfFile = QStringLiteral("请选择文件 ( PDF )");
const QString kTextStartReport = QStringLiteral("开始报告");
const QString kTextPrepostTitle = QStringLiteral("预发布");
// Copies the title, so it has to stay below kTextPrepostTitle: constants of one source file are
// initialised from top to bottom, and above it the copy would read a string not yet constructed.
const QString kTextPrepostButton = kTextPrepostTitle;
const QString kTextAddPrepost = QStringLiteral("添加预发布");
const QString kTextPreviousPage = QStringLiteral("上一页");
const QString kTextNextPage = QStringLiteral("下一页");
const QString kTextEndLive = QStringLiteral("结束直播");
const QString kTextBackToLive = QStringLiteral("返回直播");

// Organisations and members.
const QString kTextOrgNameCaption = QStringLiteral("*机构名称：");
// The leading asterisk, the usual mark of a required field, is part of this text and of the name
// caption above. The URL and icon captions carry none.
const QString kTextOrgIntroCaption = QStringLiteral("*机构简介：");
const QString kTextOrgUrlCaption = QStringLiteral("机构URL：");
const QString kTextOrgIconCaption = QStringLiteral("机构图标：");
const QString kTextUploadIcon = QStringLiteral("上传图标");
const QString kTextEditOrgInfo = QStringLiteral("修改机构资料");
const QString kTextShareOrg = QStringLiteral("分享机构");
const QString kTextSetMainOrg = QStringLiteral("设置为主机构");
const QString kTextDeleteMember = QStringLiteral("删除成员");
const QString kTextSetAdmin = QStringLiteral("设置管理员");
const QString kTextCancelAdmin = QStringLiteral("取消管理员");
const QString kTextMemberInfo = QStringLiteral("成员信息");
// The three member prefixes end in a half-width colon, unlike the full-width one of the captions
// above.
const QString kTextMemberNamePrefix = QStringLiteral("姓名:");
const QString kTextMemberPhonePrefix = QStringLiteral("手机:");
const QString kTextMemberRolePrefix = QStringLiteral("职能:");
const QString kTextSuperAdmin = QStringLiteral("超级管理员");
// This text is also the tail of kTextSuperAdmin, so a search for it inside a role text matches
// both roles; compare whole strings to tell them apart.
const QString kTextAdmin = QStringLiteral("管理员");
const QString kTextOrdinaryMember = QStringLiteral("普通成员");
const QString kTextCurrentOrgMembers = QStringLiteral("当前机构成员");
const QString kTextImportPhonePlaceholder = QStringLiteral("输入手机号码导入");
const QString kTextImportFromFile = QStringLiteral("选择文件导入");
const QString kTextClearList = QStringLiteral("清空列表");
const QString kTextConfirmImport = QStringLiteral("确认导入");
