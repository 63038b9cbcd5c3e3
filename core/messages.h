// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text the program shows the user in a message box, in one place: the
// messages themselves and the reasons that the curve file messages name.
// A text holds its variable parts as {name}; FillMessage puts them in.
// The number syntax messages keep the wording every user of such a program
// knows; everything the program says on its own is Russian.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace magcirc {

struct MessageText {
    std::string_view Name;  // what the message is about, for tests and logs
    std::string_view Text;  // as shown, with {placeholders}
};

namespace messages {

// ---- The numbers the user types ----
inline constexpr MessageText NotAFloat{"not a number", "'{text}' is not a valid floating point value"};
inline constexpr MessageText NotAnInteger{"not an integer", "'{text}' is not a valid integer value"};
inline constexpr MessageText FloatingPointOverflow{"overflow", "Floating point overflow"};
inline constexpr MessageText InvalidFloatingPointOperation{"invalid operation", "Invalid floating point operation"};
// A typed count outside 0..20 would index past the 41 curve entries.
inline constexpr MessageText PointCountOutOfRange{"count out of range",
                                                  "Число точек кривой должно быть от 0 до 20, а не {count}"};

// ---- Curve files: the message names the file, then the reason ----
inline constexpr MessageText SaveRefused{"save refused",
                                         "Не удалось сохранить кривую намагничивания в файл «{file}»: {reason}."};
// Pictures, points and reports written from the chart windows and the report
// command: the same reasons as the curve files.
inline constexpr MessageText ExportRefused{"export refused", "Не удалось сохранить файл «{file}»: {reason}."};
inline constexpr MessageText LoadRefused{"load refused",
                                         "Не удалось загрузить кривую намагничивания из файла «{file}»: {reason}."};
// Curve values that did not come through a checked file load.
inline constexpr MessageText CurveRefused{"curve refused", "Запись кривой намагничивания непригодна: {reason}."};

// A failure that is no error of the program's own: a fault, never expected.
inline constexpr MessageText UnknownError{"unknown error", "Неизвестная ошибка"};

// ---- Reasons inside the curve file messages ----
inline constexpr MessageText IsAFolder{"is a folder", "это папка, а не файл"};
inline constexpr MessageText NotARegularFile{"not a regular file", "это не обычный файл"};
inline constexpr MessageText FolderMissing{"folder missing", "папка «{folder}» не существует"};
inline constexpr MessageText FolderIsAFile{"folder is a file", "«{folder}» — это файл, а не папка"};
inline constexpr MessageText FileReadOnly{"file read-only", "файл доступен только для чтения"};
inline constexpr MessageText FolderNotWritable{"folder not writable", "нет прав на запись в папку «{folder}»"};
inline constexpr MessageText CannotCreate{"cannot create", "файл не удаётся создать"};
inline constexpr MessageText DiskFull{"disk full", "на диске нет места"};
inline constexpr MessageText CannotReplace{"cannot replace", "прежний файл не удаётся заменить новым"};
inline constexpr MessageText WriteIncomplete{"write incomplete",
                                             "данные не удалось записать полностью; возможно, на диске нет места"};
inline constexpr MessageText NameTooLong{"name too long", "имя файла или папки слишком длинное для файловой системы"};
inline constexpr MessageText ReadOnlyFileSystem{"read-only file system", "файловая система доступна только для чтения"};
// A symbolic link whose target the system cannot reach (a loop, a target
// gone): the system's own words follow.
inline constexpr MessageText LinkLeadsNowhere{"link leads nowhere", "символьная ссылка не ведёт к файлу: {reason}"};
inline constexpr MessageText FolderNotEnterable{"folder not enterable", "нет доступа к папке «{folder}»"};
inline constexpr MessageText FileNotFound{"file not found", "файл не найден"};
inline constexpr MessageText FileNotReadable{"file not readable", "нет прав на чтение файла"};
inline constexpr MessageText CannotOpen{"cannot open", "файл не удаётся открыть"};
inline constexpr MessageText ReadFailed{"read failed", "ошибка чтения файла"};
inline constexpr MessageText FileEmpty{"file empty", "файл пуст"};
inline constexpr MessageText FileTooShort{
    "file too short", "файл слишком короткий: его длина — {size}, а запись кривой занимает {record} байта"};
inline constexpr MessageText CountOutOfRange{"record count out of range",
                                             "число точек кривой равно {count}, а допустимо от {min} до {max}"};
inline constexpr MessageText NotACurveFile{"not a curve file",
                                           "это не файл кривой намагничивания: число точек в нём записано как {count}, "
                                           "а в файле кривой оно от {min} до {max}"};
inline constexpr MessageText ValueNotFinite{"value not finite",
                                            "значение {name} {point} равно {value}, а допустимы только конечные числа"};
inline constexpr MessageText ValueBeyondRange{
    "value beyond the range",
    "значение {name} {point} записалось бы как {text}, а это по модулю больше наибольшего допустимого числа"};
// Where a value of a whole curve sits, as the user sees it in the table:
// entry n + k in column k + 1, entry n - k in that column's mirror image.
inline constexpr MessageText PointInColumn{"point in column", "в столбце {column} таблицы"};
inline constexpr MessageText MirrorOfColumn{"mirror of column", "в зеркальном отражении столбца {column} таблицы"};

}  // namespace messages

// The messages a message box may show as a whole; the reasons appear only
// inside SaveRefused, ExportRefused, LoadRefused and CurveRefused.
inline constexpr std::array kUserMessages{
    messages::NotAFloat,
    messages::NotAnInteger,
    messages::FloatingPointOverflow,
    messages::InvalidFloatingPointOperation,
    messages::PointCountOutOfRange,
    messages::SaveRefused,
    messages::ExportRefused,
    messages::LoadRefused,
    messages::CurveRefused,
    messages::UnknownError,
};

// The reasons of the curve file messages.
inline constexpr std::array kCurveFileReasons{
    messages::IsAFolder,          messages::NotARegularFile,   messages::FolderMissing,    messages::FolderIsAFile,
    messages::FileReadOnly,       messages::FolderNotWritable, messages::CannotCreate,     messages::DiskFull,
    messages::CannotReplace,      messages::WriteIncomplete,   messages::FileNotFound,     messages::FileNotReadable,
    messages::CannotOpen,         messages::ReadFailed,        messages::FileEmpty,        messages::FileTooShort,
    messages::CountOutOfRange,    messages::ValueNotFinite,    messages::NameTooLong,      messages::ReadOnlyFileSystem,
    messages::FolderNotEnterable, messages::NotACurveFile,     messages::ValueBeyondRange, messages::LinkLeadsNowhere,
};

// A value as a message shows it: whole up to `whole` characters, else its
// first 100 and last 60 characters around "…", so that a pasted page of text
// or a path longer than any file system takes leaves the message readable.
std::string ShownValue(std::string_view value, std::size_t whole = 200);

// The text with each {name} replaced by its value. Values are put in as
// they are, never searched for placeholders themselves, so a typed "{text}"
// stays what it is; a placeholder without a value stays in the text.
std::string FillMessage(const MessageText& message,
                        std::initializer_list<std::pair<std::string_view, std::string_view>> values = {});

}  // namespace magcirc
