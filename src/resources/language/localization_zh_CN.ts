<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Chinese texts of the Qt widgets the client shows without text of its own:
     the context menus of line and text edits and the standard dialog buttons. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>QLineEdit</name>
    <message><source>&amp;Undo</source><translation>撤销(&amp;U)</translation></message>
    <message><source>&amp;Redo</source><translation>恢复(&amp;R)</translation></message>
    <message><source>Cu&amp;t</source><translation>剪切(&amp;T)</translation></message>
    <message><source>&amp;Copy</source><translation>复制(&amp;C)</translation></message>
    <message><source>&amp;Paste</source><translation>粘贴(&amp;P)</translation></message>
    <message><source>Delete</source><translation>删除</translation></message>
    <message><source>Select All</source><translation>全选</translation></message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message><source>&amp;Undo</source><translation>撤销(&amp;U)</translation></message>
    <message><source>&amp;Redo</source><translation>恢复(&amp;R)</translation></message>
    <message><source>Cu&amp;t</source><translation>剪切(&amp;T)</translation></message>
    <message><source>&amp;Copy</source><translation>复制(&amp;C)</translation></message>
    <message><source>Copy &amp;Link Location</source><translation>复制链接地址(&amp;L)</translation></message>
    <message><source>&amp;Paste</source><translation>粘贴(&amp;P)</translation></message>
    <message><source>Delete</source><translation>删除</translation></message>
    <message><source>Select All</source><translation>全选</translation></message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message><source>OK</source><translation>确定</translation></message>
    <message><source>Save</source><translation>保存</translation></message>
    <message><source>Save All</source><translation>全部保存</translation></message>
    <message><source>Open</source><translation>打开</translation></message>
    <message><source>&amp;Yes</source><translation>是(&amp;Y)</translation></message>
    <message><source>Yes to &amp;All</source><translation>全部是(&amp;A)</translation></message>
    <message><source>&amp;No</source><translation>否(&amp;N)</translation></message>
    <message><source>N&amp;o to All</source><translation>全部否(&amp;O)</translation></message>
    <message><source>Abort</source><translation>中止</translation></message>
    <message><source>Retry</source><translation>重试</translation></message>
    <message><source>Ignore</source><translation>忽略</translation></message>
    <message><source>Close</source><translation>关闭</translation></message>
    <message><source>Cancel</source><translation>取消</translation></message>
    <message><source>Discard</source><translation>放弃</translation></message>
    <message><source>Help</source><translation>帮助</translation></message>
    <message><source>Apply</source><translation>应用</translation></message>
    <message><source>Reset</source><translation>重置</translation></message>
    <message><source>Restore Defaults</source><translation>恢复默认</translation></message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message><source>&amp;OK</source><translation>确定(&amp;O)</translation></message>
    <message><source>&amp;Save</source><translation>保存(&amp;S)</translation></message>
    <message><source>&amp;Cancel</source><translation>取消(&amp;C)</translation></message>
    <message><source>&amp;Close</source><translation>关闭(&amp;C)</translation></message>
    <message><source>Close without Saving</source><translation>不保存关闭</translation></message>
</context>
</TS>
