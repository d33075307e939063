/*
 * Registers the language components under the names that scene data uses, so it must run before a
 * scene that names one is loaded.
 */
#include "ui/localization/register.h"

#include "ui/localization/language_handler.h"
#include "ui/localization/observers.h"
#include "ui/localization/text_reader.h"

void RegisterLocalizationTypes() {
    using engine::TypeRegistry;
    // The strings are the scenes' names for the types: a renamed class must keep its string.
    TypeRegistry::Register<Localization::TextReader>("TextReader");
    TypeRegistry::Register<LanguageHandler>("LanguageHandler");
    TypeRegistry::Register<Observer>("Observer");
    TypeRegistry::Register<TextObserver>("TextObserver");
    TypeRegistry::Register<UITextObserver>("UITextObserver");
    TypeRegistry::Register<UITextObserver3D>("UITextObserver3D");
    TypeRegistry::Register<LetterRowObserver>("LetterRowObserver");
    TypeRegistry::Register<ImageObserver>("ImageObserver");
    TypeRegistry::Register<SpriteeObserver>("SpriteeObserver");
}
