#pragma once
// Screenshots without a display: the presenter's frame drawn by the offscreen software renderer
// and written as a PNG. The headless runner's --screenshot and the tests use it.
#include <string>

#include <glm/glm.hpp>

class Presenter;

// False when the picture could not be made or written (the reason is in the log).
bool SaveScreenshotPng(Presenter& presenter, const std::string& path, glm::ivec2 size);
