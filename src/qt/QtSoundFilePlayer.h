#pragma once

// Makes SoundFilePlayer play through Qt Multimedia (QMediaPlayer with a
// QAudioOutput at full volume). Call once on the GUI thread at start-up.
void installQtSoundFilePlayer();
