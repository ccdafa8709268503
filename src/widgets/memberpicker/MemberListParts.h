#pragma once

class ListForm;
class SearchBar;

// The parts that the circle's member lists and pickers share: the name
// filter over the list ("请输入姓名搜索") and the white list of people, with
// room on the right for its floating scroll bar.
SearchBar* NewMemberSearchBar();
ListForm* NewMemberList();
