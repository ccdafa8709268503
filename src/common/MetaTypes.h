#pragma once

// Registers the record types that cross threads in queued signals or are kept
// in settings as QVariant values. Called once at start-up, before any object
// that sends them exists.
void RegisterMetaTypes();
