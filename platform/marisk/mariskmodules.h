#pragma once
// Library life and access modules (filled in with the SDK frame).
