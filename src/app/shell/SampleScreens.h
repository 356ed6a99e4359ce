#pragma once

// Registers the storyboard "Samples": one screen of every kind the app
// presents besides the storyboard "Main" (result in both looks and as kept
// in the history, the breed browser answering "Not right?", a breed page,
// a comparison, a choice list, alert,
// feedback form, photo picker, share sheet, mail composer, photo viewer),
// each with made-up content, so `woofsy --self-test` can build every layout
// with the modules it needs. Nothing in a normal run uses them.
void registerSampleScreens();
