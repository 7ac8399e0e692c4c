// The calendar the interface build computes (ui/build/lectionary.ts).
declare module 'virtual:tessera-lectionary' {
  const calendar: import('./calendarTypes').CalendarRelease;
  export default calendar;
}
