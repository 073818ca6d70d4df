// The two fixed contents of the info window, shown where no topic applies: the text about the
// program and the hint of the evening mark. Neither pages.
#pragma once

namespace zorevik {

extern const char *const AboutTitle;
extern const char *const AboutSubtitle;
extern const char *const AboutBody;
extern const char *const EveningHintTitle;
extern const char *const EveningHintBody;

// Fills InfoContent with the text about the program; InfoTopic and InfoOffset become 0.
void SetAboutContent();
// Fills InfoContent with the hint of the evening mark (empty subtitle); InfoTopic and InfoOffset
// become 0.
void SetEveningHintContent();

}  // namespace zorevik
