#pragma once

// The UI font family of every style sheet names a Windows font. Where it is
// missing, Chinese text would take whatever fallback the system's font
// matching offers, which under a neutral locale is a Japanese face (Han
// characters in Japanese glyph forms). This puts a Latin face and Simplified
// Chinese faces in its place. Idempotent; call it before any window shows text.
void InstallUiFontFallback();
