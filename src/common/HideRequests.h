#pragma once

// Asks, through the signal hub, for every form that lies over the circle
// page's feed to close, in this order: the circle search results, the notice
// detail, the organisation information, the circle creation and the member
// import.
void EmitHideRequests();
